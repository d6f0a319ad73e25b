/*
 * Tests lenient and strict percent decoding side by side, the escaping of one byte, and hex
 * encoding and hex digit parsing.
 */
#include "shell/core/percent_encoding.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/core/hex.hpp"

namespace tv::shell {
namespace {

TEST(PercentEncoding, KeepsOrRefusesAMalformedEscapeByTheCallersChoice) {
  struct Case {
    std::string_view text;
    std::string_view lenient;
    std::optional<std::string_view> strict;
  };
  // A '%' without two hex digits after it is kept as written by the lenient decoder and makes the
  // strict one return nullopt. In "%%41" the first '%' stays and "%41" decodes to 'A'. The decoded
  // bytes need not be text: "%00" gives one zero byte.
  const Case cases[] = {
      {"plain", "plain", "plain"},
      {"%2Fa%2fb", "/a/b", "/a/b"},
      {"%E6%B8%AC", "\xE6\xB8\xAC", "\xE6\xB8\xAC"},
      {"%00", std::string_view("\0", 1), std::string_view("\0", 1)},
      {"100%", "100%", std::nullopt},
      {"%4", "%4", std::nullopt},
      {"%zz1", "%zz1", std::nullopt},
      {"%%41", "%A", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(percent_decode_leniently(c.text), c.lenient) << c.text;
    EXPECT_EQ(percent_decode_strictly(c.text), c.strict) << c.text;
  }
}

TEST(PercentEncoding, EscapesWithUpperCaseDigits) {
  EXPECT_EQ(percent_escape(' '), "%20");
  EXPECT_EQ(percent_escape(0xAB), "%AB");
  EXPECT_EQ(percent_escape(0x00), "%00");
}

TEST(Hex, EncodesEachByteInOrderInTheChosenCase) {
  const std::vector<std::uint8_t> bytes = {0x00, 0x0F, 0xA5, 0xFF};
  EXPECT_EQ(hex_encode(bytes, HexLetters::lower), "000fa5ff");
  EXPECT_EQ(hex_encode(bytes, HexLetters::upper), "000FA5FF");
  // hex_digit_value takes either letter case and returns nullopt for any character that is not a
  // hex digit.
  EXPECT_EQ(hex_digit_value('7'), 7);
  EXPECT_EQ(hex_digit_value('c'), 12);
  EXPECT_EQ(hex_digit_value('C'), 12);
  EXPECT_EQ(hex_digit_value('g'), std::nullopt);
}

}  // namespace
}  // namespace tv::shell
