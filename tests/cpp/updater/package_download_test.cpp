#include "shell/sets/updater/package_download.hpp"

#include <gtest/gtest.h>

#include "shell/sets/updater/update_installation.hpp"
#include "shell/sets/updater/updater_error.hpp"
#include "test_peers.hpp"

namespace tv::updater {
namespace {

class PackageDownload : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(scratch_); }
  HttpOptions http() const {
    HttpOptions o;
    o.userAgent = "tolvane-ventrel-updater/1.0.3";
    o.caFile = peer_.caFile();
    return o;
  }
  std::vector<std::uint8_t> download(const std::string& name, HttpOptions options) {
    return downloadPackage(peer_.url(name), options,
                           [this](Json m) { messages_.push_back(std::move(m)); });
  }
  std::string events() const {
    std::string out;
    for (const auto& m : messages_) out += m["event"].get<std::string>() + " ";
    return out;
  }
  std::uint64_t progressTotal() const {
    std::uint64_t n = 0;
    for (const auto& m : messages_)
      if (m["event"] == "Progress") n += m["data"]["chunkLength"].get<std::uint64_t>();
    return n;
  }
  test::HttpsPeer& peer_ = test::HttpsPeer::instance();
  std::filesystem::path scratch_ = test::makeScratchFolder();
  std::vector<Json> messages_;
};

TEST_F(PackageDownload, ProgressMessagesInOrderWithTheSize) {
  auto file = scratch_ / "p.bin";
  test::writeFile(file, std::string(300000, 'z'));
  peer_.serveFile("sized", file);
  auto package = download("sized", http());
  EXPECT_EQ(package.size(), 300000u);
  ASSERT_GE(messages_.size(), 3u);
  EXPECT_EQ(messages_.front().dump(), R"({"event":"Started","data":{"contentLength":300000}})");
  EXPECT_EQ(messages_.back().dump(), R"({"event":"Finished"})");
  for (std::size_t i = 1; i + 1 < messages_.size(); ++i)
    EXPECT_EQ(messages_[i]["event"], "Progress");
  EXPECT_EQ(progressTotal(), 300000u);
  EXPECT_EQ(peer_.requests().back()["headers"]["Accept"], "application/octet-stream");
}

TEST_F(PackageDownload, WithoutContentLengthStartedCarriesNull) {
  auto file = scratch_ / "p.bin";
  test::writeFile(file, std::string(10000, 'c'));
  for (const char* length : {"chunked", "close"}) {
    messages_.clear();
    peer_.serveFile(std::string("lengthless-") + length, file, length);
    EXPECT_EQ(download(std::string("lengthless-") + length, http()).size(), 10000u);
    EXPECT_EQ(messages_.front().dump(), R"({"event":"Started","data":{"contentLength":null}})")
        << length;
    EXPECT_EQ(progressTotal(), 10000u);
  }
}

TEST_F(PackageDownload, EmptyBodySendsOnlyFinished) {
  peer_.serve("empty", {{"status", 200}, {"body", ""}});
  EXPECT_TRUE(download("empty", http()).empty());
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
    try {
      download(name, http());
      ADD_FAILURE() << name;
    } catch (const UpdaterError& e) {
      EXPECT_STREQ(e.what(), text);
    }
  }
  EXPECT_EQ(events(), "");
}

TEST_F(PackageDownload, SizeLimitHoldsForChunkedAnswers) {
  auto file = scratch_ / "big.bin";
  test::writeFile(file, std::string(50000, 'b'));
  peer_.serveFile("too-big", file, "chunked");
  auto options = http();
  options.maxBodyBytes = 20000;
  try {
    download("too-big", options);
    FAIL();
  } catch (const UpdaterError& e) {
    EXPECT_NE(std::string(e.what()).find("limit of 20000 bytes"), std::string::npos) << e.what();
  }
}

TEST_F(PackageDownload, AServerThatFallsSilentMidwayEndsTheDownload) {
  auto file = scratch_ / "p.bin";
  test::writeFile(file, std::string(100000, 's'));
  peer_.serve("falls-silent", {{"status", 200}, {"bodyFile", file.string()}, {"stall", "body"}});
  auto options = http();
  options.stallTimeout = std::chrono::seconds(1);
  try {
    download("falls-silent", options);
    FAIL() << "a silent server must end the download";
  } catch (const UpdaterError& e) {
    EXPECT_NE(std::string(e.what()).find("nothing was received for 1 seconds"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(messages_.front()["event"], "Started");
  EXPECT_LT(progressTotal(), 100000u);
  EXPECT_NE(messages_.back()["event"], "Finished");
}

TEST_F(PackageDownload, AForeignSignatureFailsAfterFinished) {
  test::MinisignKey key, other;
  auto file = scratch_ / "u.zip";
  test::writeZip(file, {{"setup.exe", "#!/bin/sh\n"}});
  peer_.serveFile("foreign", file);
  PendingUpdate update;
  update.package = {peer_.url("foreign"), other.signatureBase64(file)};
  UpdaterSettings settings;
  settings.pubkey = key.pubkeyBase64();
  EXPECT_THROW(
      downloadVerifiedPackage(update, settings, http(), [this](Json m) { messages_.push_back(m); }),
      UpdaterError);
  EXPECT_EQ(messages_.back()["event"], "Finished");

  update.package.signature = key.signatureBase64(file);
  EXPECT_EQ(downloadVerifiedPackage(update, settings, http(), [](Json) {}), test::readBytes(file));
}

}  // namespace
}  // namespace tv::updater
