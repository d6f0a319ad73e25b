#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/result.hpp"
#include "shell/sets/updater/http_client.hpp"
#include "shell/sets/updater/platform.hpp"
#include "shell/sets/updater/release_manifest.hpp"
#include "shell/sets/updater/updater_json.hpp"
#include "shell/sets/updater/updater_settings.hpp"

namespace tv::updater {

struct CheckInputs {
  UpdaterSettings settings;
  std::string current_version;
  BuildPlatform platform;
  HttpOptions http;
};

// A newer release found by a check, kept until the process ends.
struct PendingUpdate {
  std::string current_version;
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> date;  // already in the interface's form
  PlatformEntry package;
  Json raw_json;
};

// Asks the endpoints in order. Nothing when no newer release is published; the error is the
// failure text the page receives.
shell::Result<std::optional<PendingUpdate>> check_for_update(const CheckInputs& inputs);

// An endpoint's answer read as JSON, as every check reads it; the error is the check's failure
// text.
shell::Result<Json> parse_manifest_body(const std::vector<std::uint8_t>& body);

// What a decoded manifest offers: nothing unless it is newer than `current_version`, else the
// package for `platform_key`; the error is the check's failure text.
shell::Result<std::optional<PendingUpdate>> pending_update_of(const ReleaseManifest& manifest,
                                                              const std::string& current_version,
                                                              const std::string& platform_key);

// The `Update` record the page receives; `update` null gives the no-update form.
Json update_record(std::optional<std::uint32_t> rid, const PendingUpdate* update);

}  // namespace tv::updater
