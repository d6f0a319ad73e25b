#pragma once

#include <string>
#include <vector>

#include "shell/sets/updater/updater_json.hpp"

namespace tv::updater {

enum class InstallMode { BasicUi, Quiet, Passive };

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string pubkey;
  InstallMode installMode = InstallMode::Passive;
  std::vector<std::string> installerArgs;
  bool dangerousInsecureTransportProtocol = false;
};

// Reads the configuration's "updater" object; `dialog` is deliberately not read.
// Throws UpdaterError on values of the wrong type.
UpdaterSettings readUpdaterSettings(const Json& settings);

// The endpoint rules every check applies before sending anything.
void requireUsableEndpoints(const UpdaterSettings& settings);

}  // namespace tv::updater
