#pragma once

#include <string>
#include <string_view>

#include "shell/core/result.hpp"

namespace tv::sets {

// The page sends `path` percent-encoded as a URI component (a "file:" URL is taken as well).
// Yields the plain path, or an error text for a malformed escape or an embedded NUL byte.
shell::Result<std::string> decode_path_argument(std::string_view encoded);

}  // namespace tv::sets
