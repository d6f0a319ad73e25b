#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/core/result.hpp"

namespace tv::shell {

// A parsed absolute URL (scheme://host[:port]/path), enough for the development server address.
struct Url {
  std::string scheme;
  std::string host;
  std::optional<int> port;
  std::string path;  // with the query and fragment, when there are any

  std::string to_string() const;
};

// Parses an absolute URL with libcurl's URL parser; the parser's error text on failure.
Result<Url> parse_url(std::string_view text);

// The URL in libcurl's normal form (scheme in lower case, dot segments resolved, an empty path
// as "/"), with the user's part kept; the parser's error text on failure. Unlike parse_url it
// takes an empty host as libcurl does.
Result<std::string> normalize_url(std::string_view text);

}  // namespace tv::shell
