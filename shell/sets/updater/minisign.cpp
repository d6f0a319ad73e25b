/*
 * Checks a package against a minisign signature using libsodium. verify_package_signature decodes
 * the Base64 text of the public-key and signature files and parses both. The key holds the
 * algorithm, an 8-byte key id and a 32-byte Ed25519 key; the signature holds the algorithm, key
 * id, a 64-byte signature, the trusted comment and a global signature. verify_minisign then
 * checks, in order, that the key ids match, that the signature covers the package or its BLAKE2b
 * hash, and that the global signature covers the signature with the trusted comment.
 */
#include "shell/sets/updater/minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <vector>

#include "shell/core/hex.hpp"
#include "shell/sets/updater/base64_text.hpp"

namespace tv::updater {
namespace {

bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;  // once, whichever thread comes first
  return ready;
}

// Splits at LF and drops a trailing CR: "a\r\n\nb\n" gives "a", "" and "b", with no empty line
// after the final newline.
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

// Id bytes 01 02 ... 08 print as 0807060504030201.
std::string hex_key_id(const std::array<std::uint8_t, 8>& id) {
  // minisign prints the id as a little-endian 64-bit number
  std::array<std::uint8_t, 8> number;
  std::reverse_copy(id.begin(), id.end(), number.begin());
  return shell::hex_encode(number, shell::HexLetters::upper);
}

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

}  // namespace

shell::Result<MinisignPublicKey> decode_minisign_public_key(std::string_view file_text) {
  auto ls = lines(file_text);
  if (ls.size() < 2 || !ls[0].starts_with(kUntrusted))
    return std::unexpected("invalid public key: expected an untrusted comment line and a key line");
  auto bytes = decode_base64(ls[1]);
  // 42 bytes: two algorithm letters, the 8-byte key id, then the 32-byte key.
  if (!bytes || bytes->size() != 42)
    return std::unexpected("invalid public key: the key line is not a minisign key");
  if ((*bytes)[0] != 'E' || (*bytes)[1] != 'd')
    return std::unexpected("invalid public key: unsupported algorithm");
  MinisignPublicKey key;
  std::copy_n(bytes->begin() + 2, 8, key.key_id.begin());
  std::copy_n(bytes->begin() + 10, 32, key.key.begin());
  return key;
}

shell::Result<MinisignSignature> decode_minisign_signature(std::string_view file_text) {
  auto ls = lines(file_text);
  if (ls.size() < 4 || !ls[0].starts_with(kUntrusted) || !ls[2].starts_with(kTrusted))
    return std::unexpected(
        "invalid signature: expected four lines with an untrusted and a trusted comment");
  auto sig = decode_base64(ls[1]);
  // 74 bytes: two algorithm letters, the 8-byte key id, then the 64-byte signature.
  if (!sig || sig->size() != 74)
    return std::unexpected("invalid signature: the signature line is not a minisign signature");
  MinisignSignature s;
  if ((*sig)[0] == 'E' && (*sig)[1] == 'D')
    s.prehashed = true;
  else if ((*sig)[0] == 'E' && (*sig)[1] == 'd')
    s.prehashed = false;
  else
    return std::unexpected("invalid signature: unsupported algorithm");
  std::copy_n(sig->begin() + 2, 8, s.key_id.begin());
  std::copy_n(sig->begin() + 10, 64, s.signature.begin());
  // The text after "trusted comment: " is kept as it is, since the global signature covers exactly
  // these bytes.
  s.trusted_comment = std::string(ls[2].substr(kTrusted.size()));
  auto global = decode_base64(ls[3]);
  if (!global || global->size() != 64)
    return std::unexpected("invalid signature: the global signature line is malformed");
  std::copy_n(global->begin(), 64, s.global_signature.begin());
  return s;
}

shell::Result<void> verify_minisign(std::span<const std::uint8_t> data,
                                    const MinisignPublicKey& key,
                                    const MinisignSignature& signature) {
  // sodium_init runs only once; if it fails, that failure is remembered and every later check
  // fails too.
  if (!sodium_ready()) return std::unexpected("the signature library could not be initialised");
  // Checked first, so a package signed by another key gets a message naming both ids rather than a
  // bare verification failure.
  if (key.key_id != signature.key_id)
    return std::unexpected("the signature was made with key " + hex_key_id(signature.key_id) +
                           ", not with the configured key " + hex_key_id(key.key_id));
  int rc;
  if (signature.prehashed) {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
    // An "ED" signature signs this unkeyed 64-byte BLAKE2b digest of the whole package.
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    rc = crypto_sign_verify_detached(signature.signature.data(), digest.data(), digest.size(),
                                     key.key.data());
  } else {
    rc = crypto_sign_verify_detached(signature.signature.data(), data.data(), data.size(),
                                     key.key.data());
  }
  if (rc != 0)
    return std::unexpected(
        "signature verification failed: the package does not match its signature");

  // The global signature covers the 64 signature bytes followed by the trusted comment, so a
  // changed comment fails even when the file signature holds.
  std::vector<std::uint8_t> global(signature.signature.begin(), signature.signature.end());
  global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(),
                                  key.key.data()) != 0)
    return std::unexpected(
        "signature verification failed: the trusted comment does not match its signature");
  return {};
}

// Each step's error is passed on unchanged. The key is decoded before the signature, so a bad key
// is reported first.
shell::Result<void> verify_package_signature(std::span<const std::uint8_t> package,
                                             std::string_view pubkey_base64,
                                             std::string_view signature_base64) {
  auto key_text = decode_base64_text(pubkey_base64);
  if (!key_text)
    return std::unexpected(
        "the configured public key is not the Base64 text of a minisign public-key file");
  auto key = decode_minisign_public_key(*key_text);
  if (!key) return std::unexpected(key.error());
  auto signature_text = decode_base64_text(signature_base64);
  if (!signature_text)
    return std::unexpected(
        "the signature cannot be decoded: it must be the Base64 text of the package's minisign "
        "signature file");
  auto signature = decode_minisign_signature(*signature_text);
  if (!signature) return std::unexpected(signature.error());
  return verify_minisign(package, *key, *signature);
}

}  // namespace tv::updater
