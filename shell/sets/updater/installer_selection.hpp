#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "shell/sets/updater/installer_command.hpp"

namespace tv::updater {

// The first entry of the folder, in the order the folder lists them, whose extension is
// exactly "exe" or "msi" (so "SETUP.EXE" is not one).
std::optional<InstallerFile> findInstallerInFolder(const std::filesystem::path& folder);

// Writes a bare installer program or Windows Installer package into a new temporary folder.
InstallerFile writeInstallerFile(std::span<const std::uint8_t> package, InstallerKind kind);

struct InstallOptions {
  InstallerCommandInputs command;
  std::uint64_t maxUnpackedBytes = 0;
};

struct PreparedInstaller {
  InstallerFile installer;  // inside a temporary folder of its own
  InstallerCommand command;
};

// From a verified package to the command that starts its installer. When no installer comes
// of it, the temporary folder is already gone.
PreparedInstaller prepareInstaller(std::span<const std::uint8_t> verifiedPackage,
                                   const InstallOptions& options);

// Removes the temporary folder an installer was written or unpacked into.
void removeInstallerFolder(const InstallerFile& installer);

}  // namespace tv::updater
