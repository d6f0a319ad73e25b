#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/core/result.hpp"

namespace tv::shell {

// A Semantic Versioning 2.0.0 version.
struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre;    // pre-release identifiers joined by dots, empty when none
  std::string build;  // build metadata identifiers joined by dots, empty when none

  std::string to_string() const;
  bool operator==(const SemVer&) const = default;
};

// Parses "MAJOR.MINOR.PATCH[-pre][+build]"; the error says what is wrong with the text.
Result<SemVer> parse_semver(std::string_view text);

// Orders by precedence: build metadata ignored, a pre-release below its release.
int compare_precedence(const SemVer& a, const SemVer& b);

// Precedence, then build metadata as the last tie-break (none is lower than some), so a rebuilt
// release counts as newer than the one it rebuilds.
int compare_with_build_metadata(const SemVer& a, const SemVer& b);

}  // namespace tv::shell
