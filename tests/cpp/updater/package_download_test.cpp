/*
 * Tests download_package, http_get, ProgressCoalescer and download_verified_package against a
 * local HTTPS peer that serves named routes described in JSON. The fixture keeps every message
 * given to the progress callback. events() lists their event names and progress_total() sums the
 * chunk lengths of Progress messages. A good download sends Started, with the length or null, then
 * Progress messages, then Finished. A refused status sends none of them, and a download cut off
 * midway never sends Finished.
 */
#include "shell/sets/updater/package_download.hpp"

#include <gtest/gtest.h>

#include "shell/sets/updater/update_installation.hpp"
#include "test_peers.hpp"

namespace tv::updater {
namespace {

class PackageDownload : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(scratch_); }
  HttpOptions http() const {
    HttpOptions o;
    o.user_agent = "tolvane-ventrel-updater/1.0.3";
    // The peer's CA file lets TLS to the local peer verify.
    o.ca_file = peer_.ca_file();
    return o;
  }
  shell::Result<std::vector<std::uint8_t>> download(const std::string& name, HttpOptions options) {
    return download_package(peer_.url(name), options,
                            [this](Json m) { messages_.push_back(std::move(m)); });
  }
  std::string events() const {
    std::string out;
    for (const auto& m : messages_) out += m["event"].get<std::string>() + " ";
    return out;
  }
  std::uint64_t progress_total() const {
    std::uint64_t n = 0;
    for (const auto& m : messages_)
      if (m["event"] == "Progress") n += m["data"]["chunkLength"].get<std::uint64_t>();
    return n;
  }
  // One peer serves all tests; each test registers its routes under names of its own.
  test::HttpsPeer& peer_ = test::HttpsPeer::instance();
  std::filesystem::path scratch_ = test::make_scratch_folder();
  std::vector<Json> messages_;
};

TEST_F(PackageDownload, ProgressMessagesInOrderWithTheSize) {
  auto file = scratch_ / "p.bin";
  test::write_file(file, std::string(300000, 'z'));
  peer_.serve_file("sized", file);
  // The 300000 bytes must be announced in Started and summed exactly by the Progress messages
  // between Started and Finished.
  auto package = download("sized", http()).value();
  EXPECT_EQ(package.size(), 300000u);
  ASSERT_GE(messages_.size(), 3u);
  EXPECT_EQ(messages_.front().dump(), R"({"event":"Started","data":{"contentLength":300000}})");
  EXPECT_EQ(messages_.back().dump(), R"({"event":"Finished"})");
  for (std::size_t i = 1; i + 1 < messages_.size(); ++i)
    EXPECT_EQ(messages_[i]["event"], "Progress");
  EXPECT_EQ(progress_total(), 300000u);
  // The last recorded request is this download's, and it must ask for raw bytes.
  EXPECT_EQ(peer_.requests().back()["headers"]["Accept"], "application/octet-stream");
}

TEST_F(PackageDownload, OneByteRecordsGiveAFewMessagesWhoseSumIsTheSize) {
  constexpr std::size_t kSize = 32 * 1024;
  auto file = scratch_ / "p.bin";
  test::write_file(file, std::string(kSize, 't'));
  // Every byte its own TLS record, so every write callback carries one byte.
  peer_.serve(
      "one-byte-records",
      {{"status", 200}, {"bodyFile", file.string()}, {"trickle", {{"bytes", 1}, {"seconds", 0}}}});
  // A clock that moves one millisecond at each piece: messages are bound by pieces, not time.
  std::uint64_t pieces = 0;
  ProgressPace pace;
  // pieces counts the clock's reads, one per piece, so it also measures how finely the server
  // split the body.
  pace.clock = [&pieces] {
    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(++pieces));
  };
  pace.interval = std::chrono::milliseconds(200);
  auto package = download_package(
      peer_.url("one-byte-records"), http(), [this](Json m) { messages_.push_back(std::move(m)); },
      pace);
  ASSERT_TRUE(package) << package.error();
  EXPECT_EQ(package->size(), kSize);
  // At least a quarter of the bytes must have come as separate pieces, or the pacing check below
  // proves nothing.
  EXPECT_GT(pieces, kSize / 4) << "the server did not send tiny pieces";
  EXPECT_EQ(messages_.front()["event"], "Started");
  EXPECT_EQ(messages_.back()["event"], "Finished");
  EXPECT_EQ(progress_total(), kSize);
  // The first piece, one per 200 pieces, the rest before "Finished".
  EXPECT_LE(messages_.size() - 2, 2 + pieces / 200) << pieces << " pieces";
}

// The coalescer sends the first piece at once. After that it keeps adding lengths and sends the
// sum at the first piece at least one interval after the last send. flush sends whatever is still
// kept.
TEST(ProgressCoalescer, SendsTheFirstPieceThenOneSumPerInterval) {
  std::vector<std::uint64_t> sent;
  const ProgressSend send = [&sent](Json m) {
    EXPECT_EQ(m["event"], "Progress");
    sent.push_back(m["data"]["chunkLength"].get<std::uint64_t>());
  };
  std::chrono::milliseconds now{0};
  ProgressPace pace;
  pace.clock = [&now] { return std::chrono::steady_clock::time_point(now); };
  pace.interval = std::chrono::milliseconds(200);
  ProgressCoalescer progress(send, pace);
  struct Step {
    int at_ms;
    std::uint64_t length;
    std::vector<std::uint64_t> sent_so_far;
  };
  // Traced: 2+3+4=9 is sent at 200 ms, exactly one interval after 0. 5 at 201 ms is kept, and
  // 5+6=11 goes at 900 ms. A length of 0 adds nothing. 7 at 1000 ms is only 100 ms after the last
  // send, so it waits for flush.
  const Step steps[] = {
      {0, 1, {1}},            // the first piece at once
      {50, 2, {1}},           // within the interval: kept
      {199, 3, {1}},          //
      {200, 4, {1, 9}},       // the interval is over: everything kept so far
      {201, 5, {1, 9}},       //
      {900, 6, {1, 9, 11}},   // a long pause sends at the next piece
      {900, 0, {1, 9, 11}},   //
      {1000, 7, {1, 9, 11}},  //
  };
  for (const auto& step : steps) {
    now = std::chrono::milliseconds(step.at_ms);
    progress.add(step.length);
    EXPECT_EQ(sent, step.sent_so_far) << "at " << step.at_ms << " ms";
  }
  progress.flush();
  progress.flush();  // nothing left the second time
  EXPECT_EQ(sent, (std::vector<std::uint64_t>{1, 9, 11, 7}));
}

TEST_F(PackageDownload, WithoutContentLengthStartedCarriesNull) {
  auto file = scratch_ / "p.bin";
  test::write_file(file, std::string(10000, 'c'));
  // Neither way of serving gives a Content-Length, so Started carries null while the Progress
  // messages still sum to 10000.
  for (const char* length : {"chunked", "close"}) {
    // Cleared so that front() is this round's Started.
    messages_.clear();
    peer_.serve_file(std::string("lengthless-") + length, file, length);
    EXPECT_EQ(download(std::string("lengthless-") + length, http()).value().size(), 10000u);
    EXPECT_EQ(messages_.front().dump(), R"({"event":"Started","data":{"contentLength":null}})")
        << length;
    EXPECT_EQ(progress_total(), 10000u);
  }
}

// Each answer of a redirect chain has a head of its own: nothing of the 302 (its length of 0, its
// reason) may pass for the answer it leads to, which here gives neither.
TEST_F(PackageDownload, ARedirectsAnswerStartsAfresh) {
  auto file = scratch_ / "p.bin";
  test::write_file(file, std::string(10000, 'r'));
  const auto moved = [this](const std::string& name, const std::string& to) {
    peer_.serve(name, {{"status", 302},
                       {"reason", "Found Elsewhere"},
                       {"headers", {{"Location", "/" + to}}},
                       {"body", ""}});
  };
  moved("moved", "moved-package");
  peer_.serve(
      "moved-package",
      {{"status", 200}, {"reason", ""}, {"bodyFile", file.string()}, {"length", "chunked"}});
  moved("moved-away", "gone-bare");
  peer_.serve("gone-bare", {{"status", 404}, {"reason", ""}, {"body", "gone"}});

  // http_get follows the 302 and reports only the final answer's head. The empty reason becomes
  // "OK", and the length stays unknown rather than the 302's 0.
  const auto answer = http_get(peer_.url("moved"), "application/octet-stream", http()).value();
  EXPECT_EQ(answer.head.status, 200);
  EXPECT_EQ(answer.head.reason, "OK");
  EXPECT_EQ(answer.head.content_length, std::nullopt);
  EXPECT_EQ(answer.body, test::read_bytes(file));

  EXPECT_EQ(download("moved", http()).value(), test::read_bytes(file));
  EXPECT_EQ(messages_.front().dump(), R"({"event":"Started","data":{"contentLength":null}})");
  EXPECT_EQ(messages_.back().dump(), R"({"event":"Finished"})");
  EXPECT_EQ(progress_total(), 10000u);

  // The 404 reached through the redirect is named "Not Found", not by the 302's "Found Elsewhere".
  const auto refused = download("moved-away", http());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Download request failed with status: 404 Not Found");
}

TEST_F(PackageDownload, EmptyBodySendsOnlyFinished) {
  // A zero-byte body sends neither Started nor Progress, only Finished.
  peer_.serve("empty", {{"status", 200}, {"body", ""}});
  EXPECT_TRUE(download("empty", http()).value().empty());
  EXPECT_EQ(events(), "Finished ");
}

TEST_F(PackageDownload, BadStatusNamesCodeAndReason) {
  peer_.serve("own-reason",
              {{"status", 503}, {"reason", "Down For Maintenance"}, {"body", "later"}});
  peer_.serve("redirect-to-missing",
              {{"status", 302}, {"headers", {{"Location", "/no-such-package"}}}});
  const std::pair<const char*, const char*> cases[] = {
      {"no-such-package", "Download request failed with status: 404 Not Found"},
      // The reason is the server's own, read from its status line.
      {"own-reason", "Download request failed with status: 503 Down For Maintenance"},
      {"redirect-to-missing", "Download request failed with status: 404 Not Found"},
  };
  for (const auto& [name, text] : cases) {
    auto downloaded = download(name, http());
    ASSERT_FALSE(downloaded) << name;
    EXPECT_EQ(downloaded.error(), text);
  }
  // No message of any kind for a refused status.
  EXPECT_EQ(events(), "");
}

TEST_F(PackageDownload, SizeLimitHoldsForChunkedAnswers) {
  auto file = scratch_ / "big.bin";
  test::write_file(file, std::string(50000, 'b'));
  peer_.serve_file("too-big", file, "chunked");
  auto options = http();
  // The limit holds without a declared length too, and the error names the limit.
  options.max_body_bytes = 20000;
  auto downloaded = download("too-big", options);
  ASSERT_FALSE(downloaded);
  EXPECT_NE(downloaded.error().find("limit of 20000 bytes"), std::string::npos)
      << downloaded.error();
}

TEST_F(PackageDownload, AServerThatFallsSilentMidwayEndsTheDownload) {
  auto file = scratch_ / "p.bin";
  test::write_file(file, std::string(100000, 's'));
  // The server stops partway through the body, and stall_timeout ends the wait after one second
  // without Finished.
  peer_.serve("falls-silent", {{"status", 200}, {"bodyFile", file.string()}, {"stall", "body"}});
  auto options = http();
  options.stall_timeout = std::chrono::seconds(1);
  auto downloaded = download("falls-silent", options);
  ASSERT_FALSE(downloaded) << "a silent server must end the download";
  EXPECT_NE(downloaded.error().find("nothing was received for 1 seconds"), std::string::npos)
      << downloaded.error();
  EXPECT_EQ(messages_.front()["event"], "Started");
  EXPECT_LT(progress_total(), 100000u);
  EXPECT_NE(messages_.back()["event"], "Finished");
}

// download_verified_package downloads everything, so Finished is sent, and only then checks the
// signature against settings.pubkey. A signature by another key fails, while one by the configured
// key returns the package bytes.
TEST_F(PackageDownload, AForeignSignatureFailsAfterFinished) {
  test::MinisignKey key, other;
  auto file = scratch_ / "u.zip";
  test::write_zip(file, {{"setup.exe", "#!/bin/sh\n"}});
  peer_.serve_file("foreign", file);
  PendingUpdate update;
  update.package = {peer_.url("foreign"), other.signature_base64(file)};
  UpdaterSettings settings;
  settings.pubkey = key.pubkey_base64();
  EXPECT_FALSE(download_verified_package(update, settings, http(),
                                         [this](Json m) { messages_.push_back(m); }));
  EXPECT_EQ(messages_.back()["event"], "Finished");

  update.package.signature = key.signature_base64(file);
  EXPECT_EQ(download_verified_package(update, settings, http(), [](Json) {}).value(),
            test::read_bytes(file));
}

}  // namespace
}  // namespace tv::updater
