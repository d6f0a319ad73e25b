/*
 * Tests read_updater_settings, require_usable_endpoints and fill_endpoint_placeholders. refusal
 * runs the first two in order and returns the first error, or an empty string when both pass, so
 * each table row states one expected result. Placeholders are filled in both their literal
 * {{name}} form and their percent-encoded form, and a filled value is encoded where the URL would
 * misread it.
 */
#include <gtest/gtest.h>

#include "shell/sets/updater/endpoint_url.hpp"
#include "shell/sets/updater/updater_settings.hpp"

namespace tv::updater {
namespace {

std::string refusal(const Json& settings) {
  auto read = read_updater_settings(settings);
  if (!read) return read.error();
  auto usable = require_usable_endpoints(*read);
  return usable ? "" : usable.error();
}

TEST(UpdaterSettings, ReadsTheBuildsValuesAndIgnoresDialog) {
  auto s =
      read_updater_settings(
          Json::parse(
              R"({"dialog":true,"endpoints":["https://u.example/tolvane/ventrel/latest.json"],"pubkey":"K","windows":{"installMode":"passive"}})"))
          .value();
  EXPECT_EQ(s.endpoints, std::vector<std::string>{"https://u.example/tolvane/ventrel/latest.json"});
  EXPECT_EQ(s.pubkey, "K");
  EXPECT_EQ(s.install_mode, InstallMode::passive);
  EXPECT_TRUE(s.installer_args.empty());
  EXPECT_FALSE(s.dangerous_insecure_transport_protocol);

  // Without a windows object the mode defaults to passive; only passive, quiet and basicUi are
  // accepted, so silent fails the read.
  EXPECT_EQ(read_updater_settings(Json::parse(R"({"pubkey":"K"})"))->install_mode,
            InstallMode::passive);
  EXPECT_EQ(
      read_updater_settings(Json::parse(R"({"pubkey":"K","windows":{"installMode":"quiet"}})"))
          ->install_mode,
      InstallMode::quiet);
  EXPECT_EQ(
      read_updater_settings(Json::parse(R"({"pubkey":"K","windows":{"installMode":"basicUi"}})"))
          ->install_mode,
      InstallMode::basic_ui);
  EXPECT_FALSE(
      read_updater_settings(Json::parse(R"({"pubkey":"K","windows":{"installMode":"silent"}})")));
  // This fails at the read, before endpoints are checked, since the table below shows that an
  // empty list reads fine when a pubkey is given.
  EXPECT_FALSE(read_updater_settings(Json::parse(R"({"endpoints":[]})")));
}

TEST(UpdaterSettings, EndpointRules) {
  // Absent and empty endpoints get the same text, one non-https entry anywhere fails the whole
  // list, the scheme is matched without regard to case, and dangerousInsecureTransportProtocol
  // lets http through.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"pubkey":"K","endpoints":[]})", "Updater does not have any endpoints set."},
      {R"({"pubkey":"K"})", "Updater does not have any endpoints set."},
      {R"({"pubkey":"K","endpoints":["http://u.example/latest.json"]})",
       "The configured updater endpoint must use a secure protocol like `https`."},
      {R"({"pubkey":"K","endpoints":["https://a.example/x","ftp://u.example/latest.json"]})",
       "The configured updater endpoint must use a secure protocol like `https`."},
      {R"({"pubkey":"K","endpoints":["https://u.example/latest.json"]})", ""},
      {R"({"pubkey":"K","endpoints":["HTTPS://u.example/latest.json"]})", ""},
      {R"({"pubkey":"K","endpoints":["http://u.example/latest.json"],"dangerousInsecureTransportProtocol":true})",
       ""},
  };
  for (const auto& [settings, text] : cases) {
    SCOPED_TRACE(settings);
    EXPECT_EQ(refusal(Json::parse(settings)), text);
  }
}

TEST(EndpointUrl, FillsBothFormsOfThePlaceholders) {
  // Filled in order: current version, target, arch.
  EndpointValues v{"1.0.3", "linux", "x86_64"};
  const std::pair<const char*, const char*> cases[] = {
      {"https://u.example/tolvane/ventrel/latest.json",
       "https://u.example/tolvane/ventrel/latest.json"},
      {"https://u.example/%7B%7Btarget%7D%7D/%7B%7Barch%7D%7D/%7B%7Bcurrent_version%7D%7D",
       "https://u.example/linux/x86_64/1.0.3"},
      {"https://u.example/u?v={{current_version}}&t={{target}}&a={{arch}}",
       "https://u.example/u?v=1.0.3&t=linux&a=x86_64"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(fill_endpoint_placeholders(in, v).value(), out);
  }
  // "+" of build metadata would read as a blank in a query.
  EXPECT_EQ(fill_endpoint_placeholders("https://u.example/u?v={{current_version}}",
                                       {"1.0.3+7", "linux", "x86_64"})
                .value(),
            "https://u.example/u?v=1.0.3%2B7");
}

}  // namespace
}  // namespace tv::updater
