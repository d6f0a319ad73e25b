#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tv::shell {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The bytes with every ill-formed sequence replaced by U+FFFD, one replacement for each maximal
// prefix of a well-formed sequence.
std::string utf8_lossy(std::string_view bytes);

// The code point whose well-formed sequence begins at `at`, and `at` moved past it; nothing when
// the bytes there are ill-formed or break off (`at` then stays).
std::optional<char32_t> next_code_point(std::string_view bytes, std::size_t& at);

}  // namespace tv::shell
