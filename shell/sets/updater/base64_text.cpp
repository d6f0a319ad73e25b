/*
 * Decodes standard padded Base64 with libsodium, and optionally requires the result to be UTF-8
 * text.
 */
#include "shell/sets/updater/base64_text.hpp"

#include <sodium.h>

#include "shell/core/utf8.hpp"

namespace tv::updater {

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  // This leaves room for three bytes per four characters plus three spare, so 8 characters get 9
  // bytes. `length` then gives the bytes actually written.
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  size_t length = 0;
  const char* end = nullptr;
  // No characters are ignored, so white space or any other stray character stops decoding early
  // and the text is refused.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(length);
  return out;
}

std::optional<std::string> decode_base64_text(std::string_view text) {
  auto bytes = decode_base64(text);
  if (!bytes) return std::nullopt;
  std::string s(bytes->begin(), bytes->end());
  if (!shell::is_valid_utf8(s)) return std::nullopt;
  return s;
}

}  // namespace tv::updater
