#pragma once

#include <string>
#include <string_view>

#include "shell/core/result.hpp"

namespace tv::updater {

struct EndpointValues {
  std::string current_version;
  std::string target;
  std::string arch;
};

// Parses a URL and gives it back in normal form.
shell::Result<std::string> normalize_url(std::string_view text);

// The scheme of a URL in lower case.
shell::Result<std::string> url_scheme(std::string_view text);

// Fills the {{current_version}}, {{target}} and {{arch}} placeholders, percent-encoded
// (path) and plain (query) forms alike, and parses the result again.
shell::Result<std::string> fill_endpoint_placeholders(std::string_view endpoint,
                                                      const EndpointValues& values);

}  // namespace tv::updater
