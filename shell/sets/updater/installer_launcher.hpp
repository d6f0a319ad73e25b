#pragma once

#include <memory>

#include "shell/sets/updater/installer_command.hpp"

namespace tv::updater {

// Starts the installer without waiting for it; throws UpdaterError when it cannot be started.
class InstallerLauncher {
 public:
  virtual ~InstallerLauncher() = default;
  virtual void start(const InstallerCommand& command) = 0;
};

// ShellExecuteW "open" on Windows; a detached process elsewhere.
std::unique_ptr<InstallerLauncher> makePlatformInstallerLauncher();

}  // namespace tv::updater
