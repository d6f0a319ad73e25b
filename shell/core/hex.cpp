/*
 * Converts bytes to hex text, and single hex digits back to their values.
 */
#include "shell/core/hex.hpp"

namespace tv::shell {

std::string hex_encode(std::span<const std::uint8_t> bytes, HexLetters letters) {
  const char* digits = letters == HexLetters::lower ? "0123456789abcdef" : "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    // High nibble first: the byte 0x3C becomes "3c" with lower letters.
    out += digits[b >> 4];
    out += digits[b & 0xF];
  }
  return out;
}

std::optional<std::uint8_t> hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  // 'B' gives 'B' - 'A' + 10 = 11.
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

}  // namespace tv::shell
