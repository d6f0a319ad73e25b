#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

// The `Update` record the page receives; `update` null gives the no-update form.
Json update_record(std::optional<std::uint32_t> rid, const PendingUpdate* update);

}  // namespace tv::updater
