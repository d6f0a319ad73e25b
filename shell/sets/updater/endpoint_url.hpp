#pragma once

#include <string>
#include <string_view>

namespace tv::updater {

struct EndpointValues {
  std::string currentVersion;
  std::string target;
  std::string arch;
};

// Parses a URL and gives it back in normal form; throws UpdaterError when it is no URL.
std::string normalizeUrl(std::string_view text);

// The scheme of a URL in lower case; throws UpdaterError when it is no URL.
std::string urlScheme(std::string_view text);

// Fills the {{current_version}}, {{target}} and {{arch}} placeholders, percent-encoded
// (path) and plain (query) forms alike, and parses the result again.
std::string fillEndpointPlaceholders(std::string_view endpoint, const EndpointValues& values);

}  // namespace tv::updater
