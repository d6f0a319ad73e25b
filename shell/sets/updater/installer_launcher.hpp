#pragma once

#include <memory>

#include "shell/core/result.hpp"
#include "shell/sets/updater/installer_command.hpp"

namespace tv::updater {

// Starts the installer without waiting for it; the error says why it could not be started.
class InstallerLauncher {
 public:
  virtual ~InstallerLauncher() = default;
  virtual shell::Result<void> start(const InstallerCommand& command) = 0;
};

// ShellExecuteW "open" on Windows; a detached process elsewhere.
std::unique_ptr<InstallerLauncher> make_platform_installer_launcher();

}  // namespace tv::updater
