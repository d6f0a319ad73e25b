#pragma once

#include <cstdint>
#include <span>

#include "shell/core/result.hpp"
#include "shell/sets/updater/installer_command.hpp"
#include "shell/sets/updater/installer_file.hpp"

namespace tv::updater {

struct InstallOptions {
  InstallerCommandInputs command;
  std::uint64_t max_unpacked_bytes = 0;
};

// From a verified package to the command that starts its installer. When no installer comes
// of it, the temporary folder is already gone.
shell::Result<PreparedInstaller> prepare_installer(std::span<const std::uint8_t> verified_package,
                                                   const InstallOptions& options);

}  // namespace tv::updater
