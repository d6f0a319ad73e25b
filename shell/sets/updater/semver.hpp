#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv::updater {

// A Semantic Versioning 2.0.0 version.
struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> preRelease;
  std::vector<std::string> build;

  // Throws UpdaterError with the parser's reason.
  static SemVer parse(std::string_view text);

  std::string toString() const;
};

// Precedence of Semantic Versioning, with build metadata as the last tie-break
// (none is lower than some), so a rebuilt release still counts as newer.
std::strong_ordering compareVersions(const SemVer& a, const SemVer& b);

// Manifests may write "v1.0.4"; every leading "v" is ignored.
std::string_view stripLeadingV(std::string_view text);

}  // namespace tv::updater
