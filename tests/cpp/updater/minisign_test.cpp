/*
 * Tests verify_package_signature with keys and signatures made by the test peers. The fixture
 * writes a small package into a scratch folder, and failure() turns a result into its error text,
 * or "" on success. Good signatures in the current and legacy forms pass. A signature by another
 * key, altered package bytes, an altered trusted comment, undecodable signature text and unusable
 * public keys all fail.
 */
#include "shell/sets/updater/minisign.hpp"

#include <gtest/gtest.h>

#include "test_peers.hpp"

namespace tv::updater {
namespace {

class MinisignVerification : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(scratch_); }
  void SetUp() override {
    package_ = scratch_ / "package.zip";
    test::write_file(package_, "PK\x03\x04 pretend package contents");
  }
  std::string failure(const std::vector<std::uint8_t>& data, const std::string& pubkey,
                      const std::string& sig) {
    auto verified = verify_package_signature(data, pubkey, sig);
    return verified ? "" : verified.error();
  }
  // Member initialisers run before SetUp, so the scratch folder exists when package_ is placed in
  // it.
  std::filesystem::path scratch_ = test::make_scratch_folder();
  std::filesystem::path package_;
};

TEST_F(MinisignVerification, AcceptsGoodSignaturesInBothForms) {
  auto data = test::read_bytes(package_);
  EXPECT_EQ(failure(data, test::signing_key().pubkey_base64(),
                    test::signing_key().signature_base64(package_)),
            "");
  EXPECT_EQ(failure(data, test::signing_key().pubkey_base64(),
                    test::signing_key().signature_base64(package_, /*legacy=*/true)),
            "");
}

TEST_F(MinisignVerification, RefusesAnotherKeyATamperedPackageOrComment) {
  auto data = test::read_bytes(package_);
  auto pubkey = test::signing_key().pubkey_base64();

  EXPECT_NE(failure(data, pubkey, test::other_signing_key().signature_base64(package_)), "");

  auto tampered = data;
  // Flipping the lowest bit of the last byte keeps the size while changing the contents. The
  // signature was made over the untouched file, so verification must fail in both forms.
  tampered.back() ^= 1;
  for (bool legacy : {false, true})
    EXPECT_NE(failure(tampered, pubkey, test::signing_key().signature_base64(package_, legacy))
                  .find("does not match its signature"),
              std::string::npos);

  // "timestamp:1" and "timestamp:2" are both 11 characters long, so only the trusted comment
  // changes, and the error must name it.
  auto text = test::signing_key().signature_text(package_, false, "timestamp:1 file:package.zip");
  auto at = text.find("timestamp:1");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 11, "timestamp:2");
  EXPECT_NE(failure(data, pubkey, test::base64(text)).find("trusted comment"), std::string::npos);
}

TEST_F(MinisignVerification, SignatureMustBeBase64OfUtf8Text) {
  auto data = test::read_bytes(package_);
  const std::string not_base64 = "not base64!";
  // Valid base64 whose decoded bytes are not UTF-8, so it fails at decoding just like text that is
  // not base64.
  const std::string not_utf8 = test::base64("\xff\xfe untrusted comment");
  for (const auto& sig : {not_base64, not_utf8})
    EXPECT_NE(
        failure(data, test::signing_key().pubkey_base64(), sig).find("signature cannot be decoded"),
        std::string::npos);
  // An empty public key is refused.
  EXPECT_NE(failure(data, "", test::signing_key().signature_base64(package_)), "");
  // A public key text of the expected shape that does not hold a usable key is refused too.
  EXPECT_NE(failure(data, test::base64("untrusted comment: x\nAAAA\n"),
                    test::signing_key().signature_base64(package_)),
            "");
}

}  // namespace
}  // namespace tv::updater
