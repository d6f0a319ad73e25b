#pragma once

#include <map>
#include <optional>
#include <string>

#include "shell/sets/updater/rfc3339.hpp"
#include "shell/sets/updater/semver.hpp"
#include "shell/sets/updater/updater_json.hpp"

namespace tv::updater {

struct PlatformEntry {
  std::string url;
  std::string signature;
};

// The JSON release manifest the update endpoint serves.
struct ReleaseManifest {
  SemVer version;
  std::optional<std::string> notes;
  std::optional<Rfc3339Time> pubDate;
  std::optional<std::map<std::string, PlatformEntry>> platforms;
  std::optional<PlatformEntry> topLevel;  // only read when "platforms" is absent
  Json raw;
};

// Throws UpdaterError with the decoding error.
ReleaseManifest decodeReleaseManifest(const Json& json);

// The package for one platform; throws UpdaterError when the manifest has none for it.
PlatformEntry packageFor(const ReleaseManifest& manifest, const std::string& platformKey);

}  // namespace tv::updater
