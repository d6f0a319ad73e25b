#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace tv::sets {

// The page sends `path` percent-encoded as a URI component (a "file:" URL is taken as well).
// Yields the plain path, or an error text for a malformed escape or an embedded NUL byte.
struct PathError {
  std::string message;
};
std::variant<std::string, PathError> decode_path_argument(std::string_view encoded);

// Standard percent-decoding; false when a "%" is not followed by two hex digits.
bool percent_decode(std::string_view text, std::string& out);

}  // namespace tv::sets
