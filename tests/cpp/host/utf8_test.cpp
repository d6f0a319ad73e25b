/*
 * Checks that is_valid_utf8, utf8_lossy and next_code_point agree on which byte strings are valid
 * UTF-8, and that next_code_point decodes one code point per call and moves the offset past it.
 */
#include "shell/core/utf8.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace tv::shell {
namespace {

TEST(Utf8, ValidatesAndRepairsByTheSameRule) {
  struct Case {
    std::string_view bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ascii", true},
      {"\xE6\xB8\xAC\xE5\xAE\x9A", true},  // 測定
      {"\xF0\x9F\x93\x88", true},          // U+1F4C8
      {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF
      {"\xEF\xBF\xBD", true},              // U+FFFD itself
      {"\xE6\xB8", false},                 // cut short
      {"\xC0\x80", false},                 // overlong NUL
      {"\xE0\x80\xAF", false},             // overlong "/"
      {"\xED\xA0\x80", false},             // a surrogate
      {"\xF4\x90\x80\x80", false},         // past U+10FFFF
      {"\x80", false},                     // a lone trailing byte
      {"\xFF", false},
      {"ok\xE6\xB8\xACx\xE6", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << testing::PrintToString(std::string(c.bytes));
    // utf8_lossy returns its input unchanged exactly when the input is valid; an invalid input
    // must come back altered.
    EXPECT_EQ(utf8_lossy(c.bytes) == c.bytes, c.valid)
        << testing::PrintToString(std::string(c.bytes));
    std::size_t at = 0;
    // Decodes until a call fails or the end is reached. Only a valid string is consumed to its
    // end.
    while (at < c.bytes.size() && next_code_point(c.bytes, at)) {
    }
    EXPECT_EQ(at == c.bytes.size(), c.valid) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(Utf8, DecodesCodePointsOfEveryLength) {
  const std::pair<std::string_view, char32_t> cases[] = {
      {"A", U'A'},
      {"\xC3\xA9", U'\u00E9'},
      {"\xE6\xB8\xAC", U'\u6E2C'},
      {"\xF0\x9F\x93\x88", U'\U0001F4C8'},
      {"\xF4\x8F\xBF\xBF", U'\U0010FFFF'},
  };
  for (const auto& [bytes, point] : cases) {
    std::size_t at = 0;
    EXPECT_EQ(next_code_point(bytes, at), point);
    EXPECT_EQ(at, bytes.size());
  }
  std::size_t at = 0;
  // A cut-short sequence gives nullopt and leaves the offset where it started, here 0.
  EXPECT_EQ(next_code_point("\xE6\xB8", at), std::nullopt);
  EXPECT_EQ(at, 0u);
}

}  // namespace
}  // namespace tv::shell
