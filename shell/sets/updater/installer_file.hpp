#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "shell/core/result.hpp"
#include "shell/sets/updater/installer_command.hpp"
#include "shell/sets/updater/installer_launcher.hpp"

namespace tv::updater {

struct PreparedInstaller {
  InstallerFile installer;  // inside a temporary folder of its own
  InstallerCommand command;
};

// The first entry of the folder, in the order the folder lists them, whose extension is
// exactly "exe" or "msi" (so "SETUP.EXE" is not one).
std::optional<InstallerFile> find_installer_in_folder(const std::filesystem::path& folder);

// Writes a bare installer program or Windows Installer package into a new temporary folder.
shell::Result<InstallerFile> write_installer_file(std::span<const std::uint8_t> package,
                                                  InstallerKind kind);

// Removes the temporary folder an installer was written or unpacked into.
void remove_installer_folder(const InstallerFile& installer);

// Starts the installer; when it cannot be started its folder goes, since nothing will run from it.
shell::Result<void> launch_installer(const PreparedInstaller& prepared,
                                     InstallerLauncher& launcher);

}  // namespace tv::updater
