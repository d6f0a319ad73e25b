#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tv::shell {

enum class HexLetters { lower, upper };

// Two hex digits for each byte, in the bytes' order.
std::string hex_encode(std::span<const std::uint8_t> bytes, HexLetters letters);

// The value of one hex digit of either case; nothing for any other character.
std::optional<std::uint8_t> hex_digit_value(char c);

}  // namespace tv::shell
