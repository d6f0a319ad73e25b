#include "shell/sets/dialog/dialog_text.hpp"

namespace tv::sets {

namespace {

bool is_continuation_byte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The length of the line break that starts at `at`, or 0.
std::size_t line_break_at(std::string_view text, std::size_t at) {
  if (text[at] == '\n') return 1;
  if (text[at] == '\r') return text.substr(at, 2) == "\r\n" ? 2 : 1;
  // U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
  const auto rest = text.substr(at, 3);
  if (rest == "\xE2\x80\xA8" || rest == "\xE2\x80\xA9") return 3;
  return 0;
}

}  // namespace

std::string bounded_dialog_text(std::string_view text, std::size_t max_lines,
                                std::size_t max_characters) {
  std::size_t lines = 1;
  std::size_t characters = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t line_break = line_break_at(text, at);
    if (line_break && lines == max_lines) break;
    if (characters == max_characters) break;
    ++characters;
    if (line_break) {
      ++lines;
      at += line_break;
      continue;
    }
    // Ill-formed bytes count as characters of their own; a sequence is never split.
    do ++at;
    while (at < text.size() && is_continuation_byte(text[at]));
  }
  if (at == text.size()) return std::string(text);
  return std::string(text.substr(0, at)) + "…";
}

}  // namespace tv::sets
