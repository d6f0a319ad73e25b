#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tv::shell {

// "%XX" for one byte, with upper-case hex digits.
std::string percent_escape(unsigned char byte);

// Decodes %XX escapes; a "%" without two hex digits after it stays as it is. For addresses and
// headers the web view hands over, which are taken as they come.
std::string percent_decode_leniently(std::string_view text);

// Decodes %XX escapes; nothing when a "%" is not followed by two hex digits. For values the page
// encodes itself, where a malformed escape means the value is not what it claims to be.
std::optional<std::string> percent_decode_strictly(std::string_view text);

}  // namespace tv::shell
