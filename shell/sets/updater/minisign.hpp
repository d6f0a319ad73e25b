#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/core/result.hpp"

namespace tv::updater {

struct MinisignPublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = false;  // "ED": signs the BLAKE2b-512 of the file; "Ed": the file itself
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

// Parse the text of a minisign public-key or signature file.
shell::Result<MinisignPublicKey> decode_minisign_public_key(std::string_view file_text);
shell::Result<MinisignSignature> decode_minisign_signature(std::string_view file_text);

// Holds only when both the file signature and the trusted comment's global signature hold
// under the key.
shell::Result<void> verify_minisign(std::span<const std::uint8_t> data,
                                    const MinisignPublicKey& key,
                                    const MinisignSignature& signature);

// The whole check of a package against the Base64 forms the settings and manifest carry.
shell::Result<void> verify_package_signature(std::span<const std::uint8_t> package,
                                             std::string_view pubkey_base64,
                                             std::string_view signature_base64);

}  // namespace tv::updater
