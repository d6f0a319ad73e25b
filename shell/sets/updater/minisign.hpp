#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tv::updater {

struct MinisignPublicKey {
  std::array<std::uint8_t, 8> keyId{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = false;  // "ED": signs the BLAKE2b-512 of the file; "Ed": the file itself
  std::array<std::uint8_t, 8> keyId{};
  std::array<std::uint8_t, 64> signature{};
  std::string trustedComment;
  std::array<std::uint8_t, 64> globalSignature{};
};

// Parse the text of a minisign public-key or signature file; throw UpdaterError.
MinisignPublicKey decodeMinisignPublicKey(std::string_view fileText);
MinisignSignature decodeMinisignSignature(std::string_view fileText);

// Throws UpdaterError unless both the file signature and the trusted comment's
// global signature hold under the key.
void verifyMinisign(std::span<const std::uint8_t> data, const MinisignPublicKey& key,
                    const MinisignSignature& signature);

// The whole check of a package against the Base64 forms the settings and manifest carry.
void verifyPackageSignature(std::span<const std::uint8_t> package, std::string_view pubkeyBase64,
                            std::string_view signatureBase64);

}  // namespace tv::updater
