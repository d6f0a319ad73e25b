#include "shell/sets/updater/minisign.hpp"

#include <gtest/gtest.h>

#include "shell/sets/updater/updater_error.hpp"
#include "test_peers.hpp"

namespace tv::updater {
namespace {

class MinisignVerification : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(scratch_); }
  void SetUp() override {
    package_ = scratch_ / "package.zip";
    test::writeFile(package_, "PK\x03\x04 pretend package contents");
  }
  std::string failure(const std::vector<std::uint8_t>& data, const std::string& pubkey,
                      const std::string& sig) {
    try {
      verifyPackageSignature(data, pubkey, sig);
    } catch (const UpdaterError& e) {
      return e.what();
    }
    return "";
  }
  std::filesystem::path scratch_ = test::makeScratchFolder();
  std::filesystem::path package_;
  // Made on first use, once per test program.
  static test::MinisignKey& key() {
    static test::MinisignKey made;
    return made;
  }
  static test::MinisignKey& otherKey() {
    static test::MinisignKey made;
    return made;
  }
};

TEST_F(MinisignVerification, AcceptsGoodSignaturesInBothForms) {
  auto data = test::readBytes(package_);
  EXPECT_EQ(failure(data, key().pubkeyBase64(), key().signatureBase64(package_)), "");
  EXPECT_EQ(failure(data, key().pubkeyBase64(), key().signatureBase64(package_, /*legacy=*/true)),
            "");
}

TEST_F(MinisignVerification, RefusesAnotherKeyATamperedPackageOrComment) {
  auto data = test::readBytes(package_);
  auto pubkey = key().pubkeyBase64();

  EXPECT_NE(failure(data, pubkey, otherKey().signatureBase64(package_)), "");

  auto tampered = data;
  tampered.back() ^= 1;
  for (bool legacy : {false, true})
    EXPECT_NE(failure(tampered, pubkey, key().signatureBase64(package_, legacy))
                  .find("does not match its signature"),
              std::string::npos);

  auto text = key().signatureText(package_, false, "timestamp:1 file:package.zip");
  auto at = text.find("timestamp:1");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 11, "timestamp:2");
  EXPECT_NE(failure(data, pubkey, test::base64(text)).find("trusted comment"), std::string::npos);
}

TEST_F(MinisignVerification, SignatureMustBeBase64OfUtf8Text) {
  auto data = test::readBytes(package_);
  const std::string notBase64 = "not base64!";
  const std::string notUtf8 = test::base64("\xff\xfe untrusted comment");
  for (const auto& sig : {notBase64, notUtf8})
    EXPECT_NE(failure(data, key().pubkeyBase64(), sig).find("signature cannot be decoded"),
              std::string::npos);
  EXPECT_NE(failure(data, "", key().signatureBase64(package_)), "");
  EXPECT_NE(
      failure(data, test::base64("untrusted comment: x\nAAAA\n"), key().signatureBase64(package_)),
      "");
}

}  // namespace
}  // namespace tv::updater
