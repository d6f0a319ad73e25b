#pragma once

#include <string>
#include <vector>

#include "shell/core/result.hpp"
#include "shell/sets/updater/updater_json.hpp"

namespace tv::updater {

enum class InstallMode { basic_ui, quiet, passive };

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string pubkey;
  InstallMode install_mode = InstallMode::passive;
  std::vector<std::string> installer_args;
  bool dangerous_insecure_transport_protocol = false;
};

// Reads the configuration's "updater" object; `dialog` is deliberately not read.
// A value of the wrong type is an error.
shell::Result<UpdaterSettings> read_updater_settings(const Json& settings);

// The endpoint rules every check applies before sending anything.
shell::Result<void> require_usable_endpoints(const UpdaterSettings& settings);

}  // namespace tv::updater
