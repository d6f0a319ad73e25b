#pragma once

#include <string>
#include <string_view>

namespace tv::shell {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The bytes with every ill-formed sequence replaced by U+FFFD, one replacement for each maximal
// prefix of a well-formed sequence.
std::string utf8_lossy(std::string_view bytes);

}  // namespace tv::shell
