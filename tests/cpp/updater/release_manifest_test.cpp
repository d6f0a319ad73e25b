#include "shell/sets/updater/release_manifest.hpp"

#include <gtest/gtest.h>

#include "shell/sets/updater/updater_error.hpp"

namespace tv::updater {
namespace {

std::string decodingError(const char* manifest) {
  try {
    decodeReleaseManifest(Json::parse(manifest));
  } catch (const UpdaterError& e) {
    return e.what();
  }
  return "";
}

TEST(ReleaseManifest, DecodingFailuresCarryTheirTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"url":"https://u.example/p.zip","signature":"S"})", "missing field `version`"},
      {R"({"version":"1.0.4","signature":"S"})",
       "the `url` field was not set on the updater response"},
      {R"({"version":"1.0.4","url":"https://u.example/p.zip"})",
       "the `signature` field was not set on the updater response"},
      {R"({"version":"1.0.4","platforms":{"linux-x86_64":{"signature":"S"}}})",
       "missing field `url`"},
      {R"({"version":"1.0.4","platforms":{"linux-x86_64":{"url":"https://u.example/p.zip"}}})",
       "missing field `signature`"},
  };
  for (const auto& [manifest, text] : cases) {
    SCOPED_TRACE(manifest);
    EXPECT_EQ(decodingError(manifest), text);
  }
  EXPECT_EQ(
      decodingError(
          R"({"version":"1.0.4","url":"https://u.example/p","signature":"S","pub_date":"31 Jan"})")
          .rfind("invalid value for `pub_date`: ", 0),
      0u);
  EXPECT_NE(decodingError(R"({"version":"1.0","url":"https://u.example/p","signature":"S"})"), "");
  EXPECT_NE(decodingError(R"([1,2])"), "");
}

TEST(ReleaseManifest, AcceptsVPrefixesNameAndTopLevelPackages) {
  auto m = decodeReleaseManifest(
      Json::parse(R"({"name":"v1.0.4","url":"https://u.example/p.zip","signature":"S"})"));
  EXPECT_EQ(m.version.toString(), "1.0.4");
  EXPECT_EQ(packageFor(m, "linux-x86_64").url, "https://u.example/p.zip");
  EXPECT_EQ(packageFor(m, "windows-x86_64").signature, "S");
  EXPECT_FALSE(m.notes);
  EXPECT_FALSE(m.pubDate);
}

TEST(ReleaseManifest, PlatformsOutrankTheTopLevelPackage) {
  auto m = decodeReleaseManifest(
      Json::parse(R"({"version":"1.0.4","notes":"n","url":"https://u.example/top",
      "platforms":{"windows-x86_64":{"url":"https://u.example/win","signature":"W"}}})"));
  EXPECT_EQ(packageFor(m, "windows-x86_64").url, "https://u.example/win");
  try {
    packageFor(m, "linux-x86_64");
    FAIL() << "a missing platform must fail";
  } catch (const UpdaterError& e) {
    EXPECT_STREQ(e.what(),
                 "the platform `linux-x86_64` was not found on the response `platforms` object");
  }
}

}  // namespace
}  // namespace tv::updater
