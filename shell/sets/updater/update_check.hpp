#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/sets/updater/http_client.hpp"
#include "shell/sets/updater/platform.hpp"
#include "shell/sets/updater/release_manifest.hpp"
#include "shell/sets/updater/updater_json.hpp"
#include "shell/sets/updater/updater_settings.hpp"

namespace tv::updater {

struct CheckInputs {
  UpdaterSettings settings;
  std::string currentVersion;
  BuildPlatform platform;
  HttpOptions http;
};

// A newer release found by a check, kept until the process ends.
struct PendingUpdate {
  std::string currentVersion;
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> date;  // already in the interface's form
  PlatformEntry package;
  Json rawJson;
};

// Asks the endpoints in order. Nothing when no newer release is published; throws
// UpdaterError with the failure text otherwise.
std::optional<PendingUpdate> checkForUpdate(const CheckInputs& inputs);

// The `Update` record the page receives; `update` null gives the no-update form.
Json updateRecord(std::optional<std::uint32_t> rid, const PendingUpdate* update);

}  // namespace tv::updater
