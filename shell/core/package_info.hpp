#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv::shell {

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre;    // pre-release, empty when none
  std::string build;  // build metadata, empty when none

  std::string to_string() const;
  bool operator==(const SemVer&) const = default;
};

// Parses "MAJOR.MINOR.PATCH[-pre][+build]"; nothing when the text is not a version.
std::optional<SemVer> parse_semver(std::string_view text);

// Orders by precedence (build metadata ignored, a pre-release below its release).
int compare_precedence(const SemVer& a, const SemVer& b);

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string_view authors;
  std::string_view description;
  std::string_view package_name;  // the build package's name
};

}  // namespace tv::shell
