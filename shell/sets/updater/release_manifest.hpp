#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/result.hpp"
#include "shell/core/semver.hpp"
#include "shell/sets/updater/rfc3339.hpp"
#include "shell/sets/updater/updater_json.hpp"

namespace tv::updater {

struct PlatformEntry {
  std::string url;
  std::string signature;
};

// The JSON release manifest the update endpoint serves.
struct ReleaseManifest {
  shell::SemVer version;
  std::optional<std::string> notes;
  std::optional<Rfc3339Time> pub_date;
  std::optional<std::map<std::string, PlatformEntry>> platforms;
  std::optional<PlatformEntry> top_level;  // only read when "platforms" is absent
  Json raw;
};

// The error is the decoding error.
shell::Result<ReleaseManifest> decode_release_manifest(const Json& json);

// The package for one platform; an error when the manifest has none for it.
shell::Result<PlatformEntry> package_for(const ReleaseManifest& manifest,
                                         const std::string& platform_key);

// Manifests may write "v1.0.4"; every leading "v" is ignored.
std::string_view strip_leading_v(std::string_view text);

}  // namespace tv::updater
