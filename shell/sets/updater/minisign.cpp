#include "shell/sets/updater/minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "shell/sets/updater/base64_text.hpp"
#include "shell/sets/updater/updater_error.hpp"

namespace tv::updater {
namespace {

void initSodiumOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (sodium_init() < 0) throw UpdaterError("the signature library could not be initialised");
  });
}

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return out;
}

std::string hexKeyId(const std::array<std::uint8_t, 8>& id) {
  // minisign prints the id as a little-endian 64-bit number
  static const char hex[] = "0123456789ABCDEF";
  std::string s;
  for (int i = 7; i >= 0; --i) {
    s += hex[id[static_cast<std::size_t>(i)] >> 4];
    s += hex[id[static_cast<std::size_t>(i)] & 0xF];
  }
  return s;
}

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

}  // namespace

MinisignPublicKey decodeMinisignPublicKey(std::string_view fileText) {
  auto ls = lines(fileText);
  if (ls.size() < 2 || !ls[0].starts_with(kUntrusted))
    throw UpdaterError("invalid public key: expected an untrusted comment line and a key line");
  auto bytes = decodeBase64(ls[1]);
  if (!bytes || bytes->size() != 42)
    throw UpdaterError("invalid public key: the key line is not a minisign key");
  if ((*bytes)[0] != 'E' || (*bytes)[1] != 'd')
    throw UpdaterError("invalid public key: unsupported algorithm");
  MinisignPublicKey key;
  std::copy_n(bytes->begin() + 2, 8, key.keyId.begin());
  std::copy_n(bytes->begin() + 10, 32, key.key.begin());
  return key;
}

MinisignSignature decodeMinisignSignature(std::string_view fileText) {
  auto ls = lines(fileText);
  if (ls.size() < 4 || !ls[0].starts_with(kUntrusted) || !ls[2].starts_with(kTrusted))
    throw UpdaterError(
        "invalid signature: expected four lines with an untrusted and a trusted comment");
  auto sig = decodeBase64(ls[1]);
  if (!sig || sig->size() != 74)
    throw UpdaterError("invalid signature: the signature line is not a minisign signature");
  MinisignSignature s;
  if ((*sig)[0] == 'E' && (*sig)[1] == 'D')
    s.prehashed = true;
  else if ((*sig)[0] == 'E' && (*sig)[1] == 'd')
    s.prehashed = false;
  else
    throw UpdaterError("invalid signature: unsupported algorithm");
  std::copy_n(sig->begin() + 2, 8, s.keyId.begin());
  std::copy_n(sig->begin() + 10, 64, s.signature.begin());
  s.trustedComment = std::string(ls[2].substr(kTrusted.size()));
  auto global = decodeBase64(ls[3]);
  if (!global || global->size() != 64)
    throw UpdaterError("invalid signature: the global signature line is malformed");
  std::copy_n(global->begin(), 64, s.globalSignature.begin());
  return s;
}

void verifyMinisign(std::span<const std::uint8_t> data, const MinisignPublicKey& key,
                    const MinisignSignature& signature) {
  initSodiumOnce();
  if (key.keyId != signature.keyId)
    throw UpdaterError("the signature was made with key " + hexKeyId(signature.keyId) +
                       ", not with the configured key " + hexKeyId(key.keyId));
  int rc;
  if (signature.prehashed) {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    rc = crypto_sign_verify_detached(signature.signature.data(), digest.data(), digest.size(),
                                     key.key.data());
  } else {
    rc = crypto_sign_verify_detached(signature.signature.data(), data.data(), data.size(),
                                     key.key.data());
  }
  if (rc != 0)
    throw UpdaterError("signature verification failed: the package does not match its signature");

  std::vector<std::uint8_t> global(signature.signature.begin(), signature.signature.end());
  global.insert(global.end(), signature.trustedComment.begin(), signature.trustedComment.end());
  if (crypto_sign_verify_detached(signature.globalSignature.data(), global.data(), global.size(),
                                  key.key.data()) != 0)
    throw UpdaterError(
        "signature verification failed: the trusted comment does not match its signature");
}

void verifyPackageSignature(std::span<const std::uint8_t> package, std::string_view pubkeyBase64,
                            std::string_view signatureBase64) {
  auto keyText = decodeBase64Text(pubkeyBase64);
  if (!keyText)
    throw UpdaterError(
        "the configured public key is not the Base64 text of a minisign public-key file");
  auto key = decodeMinisignPublicKey(*keyText);
  auto signatureText = decodeBase64Text(signatureBase64);
  if (!signatureText)
    throw UpdaterError(
        "the signature cannot be decoded: it must be the Base64 text of the package's minisign "
        "signature file");
  verifyMinisign(package, key, decodeMinisignSignature(*signatureText));
}

}  // namespace tv::updater
