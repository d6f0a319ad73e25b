/*
 * Runs check_for_update end to end against the shared HTTPS test server: each test writes a route,
 * points the endpoints at it and checks the PendingUpdate, the error text or the requests the
 * server logged. inputs sets current version 1.0.3 on linux-x86_64 and trusts the test
 * certificate; serving adds a route and aims the endpoints at it alone; manifest wraps a JSON body
 * in a 200 answer with a JSON content type. update_from makes a failed check fail the test, and
 * failure returns the error text or an empty string.
 */
#include "shell/sets/updater/update_check.hpp"

#include <gtest/gtest.h>

#include "test_peers.hpp"

namespace tv::updater {
namespace {

class UpdateCheck : public ::testing::Test {
 protected:
  CheckInputs inputs(std::vector<std::string> endpoints) {
    CheckInputs in;
    in.settings.endpoints = std::move(endpoints);
    in.settings.pubkey = "K";
    in.current_version = "1.0.3";
    in.platform = BuildPlatform{"linux", "x86_64"};
    in.http.user_agent = "tolvane-ventrel-updater/1.0.3";
    // Without this CA file the test certificate is not trusted, as the last test shows.
    in.http.ca_file = peer_.ca_file();
    return in;
  }
  CheckInputs serving(const std::string& name, const Json& route) {
    peer_.serve(name, route);
    return inputs({peer_.url(name)});
  }
  static Json manifest(const std::string& json) {
    return Json{
        {"status", 200}, {"headers", {{"Content-Type", "application/json"}}}, {"body", json}};
  }
  // The check's answer; a failed check fails the test.
  static std::optional<PendingUpdate> update_from(const CheckInputs& in) {
    return check_for_update(in).value();
  }
  static std::string failure(const CheckInputs& in) {
    auto checked = check_for_update(in);
    return checked ? "" : checked.error();
  }
  test::HttpsPeer& peer_ = test::HttpsPeer::instance();
};

TEST_F(UpdateCheck, NoContentMeansNoUpdate) {
  // A 204 answer with no body gives an empty optional, not an error.
  auto update = update_from(serving("no-content", {{"status", 204}, {"length", "none"}}));
  EXPECT_FALSE(update);
  // With no rid and no update, the record still has every key, each as null, false or empty.
  EXPECT_EQ(
      update_record(std::nullopt, nullptr).dump(),
      R"({"rid":null,"available":false,"currentVersion":"","version":"","date":null,"body":null,"rawJson":null})");
}

TEST_F(UpdateCheck, AnUpdateFromAVPrefixedVersion) {
  const std::string json =
      R"({"version":"v1.0.4","notes":"Faster charts","pub_date":"2025-01-31T09:00:00Z","platforms":{"linux-x86_64":{"url":"https://127.0.0.1/p.zip","signature":"S"}}})";
  auto update = update_from(serving("v-prefixed", manifest(json)));
  ASSERT_TRUE(update);
  EXPECT_EQ(update->package.url, "https://127.0.0.1/p.zip");
  // The version loses its v while rawJson repeats the served manifest as it was, and the date
  // takes format_update_date's form.
  EXPECT_EQ(
      update_record(7, &*update).dump(),
      R"({"rid":7,"available":true,"currentVersion":"1.0.3","version":"1.0.4","date":"2025-01-31 9:00:00.0 +00:00:00","body":"Faster charts","rawJson":)" +
          json + "}");
}

TEST_F(UpdateCheck, ManifestShapes) {
  auto by_name = update_from(serving(
      "by-name", manifest(R"({"name":"1.0.4","url":"https://127.0.0.1/a.zip","signature":"S"})")));
  ASSERT_TRUE(by_name);
  EXPECT_EQ(by_name->version, "1.0.4");
  EXPECT_FALSE(by_name->notes);
  EXPECT_FALSE(by_name->date);

  // 1.0.3+2 is newer than the current 1.0.3 only by build metadata, and that is enough for it to
  // be offered.
  auto top_level = update_from(serving(
      "top-level",
      manifest(R"({"version":"1.0.3+2","url":"https://127.0.0.1/t.zip","signature":"T"})")));
  ASSERT_TRUE(top_level);
  EXPECT_EQ(top_level->package.url, "https://127.0.0.1/t.zip");
  EXPECT_EQ(top_level->package.signature, "T");

  // 1.0.4 is newer, so the missing linux-x86_64 entry is reported.
  EXPECT_EQ(
      failure(serving(
          "other-platform",
          manifest(
              R"({"version":"1.0.4","platforms":{"windows-x86_64":{"url":"https://x/","signature":"S"}}})"))),
      "the platform `linux-x86_64` was not found on the response `platforms` object");
  // Not newer: no update, and the missing platform is no error then.
  for (const char* v : {"1.0.3", "1.0.2", "1.0.3-rc.1"}) {
    auto json = std::string(R"({"version":")") + v + R"(","platforms":{}})";
    // Each pass replaces the same not-newer route before checking.
    EXPECT_FALSE(update_from(serving("not-newer", manifest(json)))) << v;
  }
}

TEST_F(UpdateCheck, ADeeplyNestedManifestFailsTheCheckAndNothingElse) {
  // 100,000 levels in the notes, then more members: about 200 KB that ended the host.
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  EXPECT_EQ(
      failure(serving("deep", manifest(R"({"version":"1.0.4","notes":)" + deep +
                                       R"(,"url":"https://127.0.0.1/p.zip","signature":"S"})"))),
      "error decoding response body: the JSON nests deeper than 256 levels");
  // Three levels are within the limit, and an unknown member such as extra is ignored.
  EXPECT_TRUE(update_from(serving(
      "shallow",
      manifest(
          R"({"version":"1.0.4","extra":[[["n"]]],"url":"https://127.0.0.1/p.zip","signature":"S"})"))));
}

TEST_F(UpdateCheck, ANumberBeyondADoublesRangeFailsTheCheck) {
  // The JSON reader throws it as out_of_range, not as a parse error; uncaught, it ended the host.
  const auto checked = failure(serving(
      "huge-number",
      manifest(
          R"({"version":"1.0.4","size":1e400,"url":"https://127.0.0.1/p.zip","signature":"S"})")));
  // Only the prefix is fixed; the rest of the text comes from the JSON reader.
  EXPECT_EQ(checked.rfind("error decoding response body: ", 0), 0u) << checked;
}

TEST_F(UpdateCheck, StatusRules) {
  // A failing status gives this fixed text, with no status code in it.
  EXPECT_EQ(failure(serving("server-error", {{"status", 500}, {"body", "oops"}})),
            "Could not fetch a valid release JSON from the remote");
  auto html = failure(serving("html", {{"status", 200},
                                       {"headers", {{"Content-Type", "text/html"}}},
                                       {"body", "<!doctype html><title>Hi</title>"}}));
  // A 200 page that is not JSON fails as a decoding error, after the status has passed.
  EXPECT_EQ(html.rfind("error decoding response body: ", 0), 0u) << html;
  EXPECT_EQ(failure(serving("no-url", manifest(R"({"version":"1.0.4","signature":"S"})"))),
            "the `url` field was not set on the updater response");
}

TEST_F(UpdateCheck, EndpointsAreTriedInOrder) {
  peer_.serve("good",
              manifest(R"({"version":"1.0.4","url":"https://127.0.0.1/g.zip","signature":"S"})"));
  peer_.serve("bad-manifest", manifest(R"({"version":"1.0.4"})"));
  peer_.serve("gone", {{"status", 404}, {"body", "x"}});
  // Nothing is expected to listen on port 1, so connecting fails as a transport error.
  const std::string unreachable = "https://127.0.0.1:1/latest.json";

  // A transport error or a bad manifest is forgotten once a later endpoint answers well.
  EXPECT_TRUE(update_from(
      inputs({unreachable, peer_.url("gone"), peer_.url("bad-manifest"), peer_.url("good")})));
  // Otherwise the last remembered error fails the check; a bad status is not remembered.
  EXPECT_EQ(failure(inputs({peer_.url("bad-manifest"), peer_.url("gone")})),
            "the `url` field was not set on the updater response");
  EXPECT_NE(failure(inputs({unreachable})).find("error sending request"), std::string::npos);
}

TEST_F(UpdateCheck, SendsAcceptAndUserAgentToTheFilledEndpoint) {
  peer_.serve("headers-linux-x86_64-1.0.3", {{"status", 204}, {"length", "none"}});
  // The route's name is this URL with its placeholders filled, so the 204 is reached only if
  // filling happened before the request.
  auto in = inputs({peer_.url("headers-{{target}}-{{arch}}-{{current_version}}")});
  EXPECT_FALSE(update_from(in));
  auto requests = peer_.requests();
  ASSERT_FALSE(requests.empty());
  // The log holds every test's requests, so only the newest is checked.
  const auto& last = requests.back();
  EXPECT_EQ(last["path"], "/headers-linux-x86_64-1.0.3");
  EXPECT_EQ(last["headers"]["Accept"], "application/json");
  EXPECT_EQ(last["headers"]["User-Agent"], "tolvane-ventrel-updater/1.0.3");
}

TEST_F(UpdateCheck, ASilentServerIsATransportErrorAfterTheStallTime) {
  // The default silence limit is 60 seconds; this test lowers it to one.
  EXPECT_EQ(HttpOptions{}.stall_timeout, std::chrono::seconds(60));
  // This route holds the request without answering.
  peer_.serve("silent", {{"status", 204}, {"stall", "answer"}});
  peer_.serve("after-silent",
              manifest(R"({"version":"1.0.4","url":"https://127.0.0.1/s.zip","signature":"S"})"));
  auto in = inputs({peer_.url("silent")});
  in.http.stall_timeout = std::chrono::seconds(1);
  auto message = failure(in);
  EXPECT_EQ(message.rfind("error sending request for url (" + peer_.url("silent") + "): ", 0), 0u)
      << message;
  // The limit is named in whole seconds.
  EXPECT_NE(message.find("nothing was received for 1 seconds"), std::string::npos) << message;
  // Like any transport error, the silence moves the check on to the next endpoint.
  in.settings.endpoints.push_back(peer_.url("after-silent"));
  EXPECT_TRUE(update_from(in));
}

TEST_F(UpdateCheck, UntrustedCertificateIsATransportError) {
  auto in = serving("untrusted", {{"status", 204}, {"length", "none"}});
  in.http.ca_file.reset();  // the system store does not know the test certificate
  EXPECT_NE(failure(in).find("error sending request"), std::string::npos);
}

}  // namespace
}  // namespace tv::updater
