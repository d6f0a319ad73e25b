/*
 * Tests decode_release_manifest and package_for on parsed JSON. Each missing field has its own
 * error text, and the text differs between a top-level package and an entry under platforms. The
 * version may come from name with a v prefix, and a platforms object, once present, replaces the
 * top-level package. decoding_error returns the decode error, or an empty string on success, so
 * one equality covers both outcomes.
 */
#include "shell/sets/updater/release_manifest.hpp"

#include <gtest/gtest.h>

namespace tv::updater {
namespace {

std::string decoding_error(const char* manifest) {
  auto decoded = decode_release_manifest(Json::parse(manifest));
  return decoded ? "" : decoded.error();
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
    EXPECT_EQ(decoding_error(manifest), text);
  }
  // Only the prefix is fixed, so rfind at position 0 tests for a starts-with; the rest of the text
  // comes from the date parser.
  EXPECT_EQ(
      decoding_error(
          R"({"version":"1.0.4","url":"https://u.example/p","signature":"S","pub_date":"31 Jan"})")
          .rfind("invalid value for `pub_date`: ", 0),
      0u);
  // 1.0 has two parts and is refused; the exact wording is left open.
  EXPECT_NE(decoding_error(R"({"version":"1.0","url":"https://u.example/p","signature":"S"})"), "");
  EXPECT_NE(decoding_error(R"([1,2])"), "");
}

TEST(ReleaseManifest, AcceptsVPrefixesNameAndTopLevelPackages) {
  auto m = decode_release_manifest(
               Json::parse(R"({"name":"v1.0.4","url":"https://u.example/p.zip","signature":"S"})"))
               .value();
  EXPECT_EQ(m.version.to_string(), "1.0.4");
  EXPECT_EQ(package_for(m, "linux-x86_64")->url, "https://u.example/p.zip");
  // Without a platforms object the top-level package answers for any platform key.
  EXPECT_EQ(package_for(m, "windows-x86_64")->signature, "S");
  EXPECT_FALSE(m.notes);
  EXPECT_FALSE(m.pub_date);
}

TEST(ReleaseManifest, PlatformsOutrankTheTopLevelPackage) {
  auto m = decode_release_manifest(
               Json::parse(R"({"version":"1.0.4","notes":"n","url":"https://u.example/top",
      "platforms":{"windows-x86_64":{"url":"https://u.example/win","signature":"W"}}})"))
               .value();
  EXPECT_EQ(package_for(m, "windows-x86_64")->url, "https://u.example/win");
  // The top-level url is not used as a fallback once platforms exists.
  auto missing = package_for(m, "linux-x86_64");
  ASSERT_FALSE(missing) << "a missing platform must fail";
  EXPECT_EQ(missing.error(),
            "the platform `linux-x86_64` was not found on the response `platforms` object");
}

TEST(SemVer, IgnoresEveryLeadingV) {
  EXPECT_EQ(strip_leading_v("v1.0.4"), "1.0.4");
  EXPECT_EQ(strip_leading_v("vv1.0.4"), "1.0.4");
  EXPECT_EQ(strip_leading_v("1.0.4"), "1.0.4");
}

}  // namespace
}  // namespace tv::updater
