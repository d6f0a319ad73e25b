#include "shell/core/utf8.hpp"

namespace tv::shell {
namespace {

struct Sequence {
  std::size_t length;  // bytes taken: the whole sequence, or the broken prefix it stands for
  bool valid;
};

// The sequence that begins at `i`. A broken one covers the maximal prefix of a well-formed
// sequence (at least one byte), which becomes one replacement character.
Sequence sequence_at(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(s[at]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return {1, true};
  std::size_t trailing = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the first trailing byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return {1, false};
  }
  std::size_t j = 1;
  for (; j <= trailing && i + j < s.size(); ++j) {
    const unsigned char c = byte(i + j);
    if (c < (j == 1 ? lo : 0x80) || c > (j == 1 ? hi : 0xBF)) break;
  }
  return {j, j == trailing + 1};
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const Sequence sequence = sequence_at(bytes, i);
    if (!sequence.valid) return false;
    i += sequence.length;
  }
  return true;
}

std::optional<char32_t> next_code_point(std::string_view bytes, std::size_t& at) {
  const Sequence sequence = sequence_at(bytes, at);
  if (!sequence.valid) return std::nullopt;
  static constexpr unsigned char lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t point = static_cast<unsigned char>(bytes[at]) & lead_bits[sequence.length];
  for (std::size_t k = 1; k < sequence.length; ++k)
    point = (point << 6) | (static_cast<unsigned char>(bytes[at + k]) & 0x3F);
  at += sequence.length;
  return point;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Sequence sequence = sequence_at(bytes, i);
    if (sequence.valid) {
      out.append(bytes.substr(i, sequence.length));
    } else {
      out += "\xEF\xBF\xBD";
    }
    i += sequence.length;
  }
  return out;
}

}  // namespace tv::shell
