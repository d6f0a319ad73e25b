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

// From a verified package to the command that starts its installer.
InstallerCommand prepareInstaller(std::span<const std::uint8_t> verifiedPackage,
                                  const InstallOptions& options);

}  // namespace tv::updater
