/*
 * Turns a byte into a %XX escape and decodes escapes back. Both decoders share one loop and differ
 * only in what a malformed escape does.
 */
#include "shell/core/percent_encoding.hpp"

#include <cstdint>

#include "shell/core/hex.hpp"

namespace tv::shell {
namespace {

enum class Malformed { kept, refused };

std::optional<std::string> percent_decode(std::string_view text, Malformed malformed) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must exist: for "%4" at the end, neither is read, and a lenient decode keeps the
    // '%' and copies the '4' on the next round.
    const auto high = i + 2 < text.size() ? hex_digit_value(text[i + 1]) : std::nullopt;
    const auto low = i + 2 < text.size() ? hex_digit_value(text[i + 2]) : std::nullopt;
    if (high && low) {
      out += static_cast<char>(*high * 16 + *low);
      i += 2;
    } else if (malformed == Malformed::refused) {
      return std::nullopt;
    } else {
      // The kept '%' is not read again, but the next '%' may start an escape: "%%41" gives "%A".
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string percent_escape(unsigned char byte) {
  const std::uint8_t value = byte;
  return "%" + hex_encode({&value, 1}, HexLetters::upper);
}

std::string percent_decode_leniently(std::string_view text) {
  return *percent_decode(text, Malformed::kept);
}

std::optional<std::string> percent_decode_strictly(std::string_view text) {
  return percent_decode(text, Malformed::refused);
}

}  // namespace tv::shell
