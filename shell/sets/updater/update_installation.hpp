#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/core/result.hpp"
#include "shell/sets/updater/http_client.hpp"
#include "shell/sets/updater/installer_command.hpp"
#include "shell/sets/updater/installer_launcher.hpp"
#include "shell/sets/updater/package_download.hpp"
#include "shell/sets/updater/update_check.hpp"
#include "shell/sets/updater/updater_settings.hpp"

namespace tv::updater {

// Upper bounds that keep a hostile or broken server from exhausting memory and disk.
inline constexpr std::uint64_t kMaxPackageBytes = 512ull * 1024 * 1024;
inline constexpr std::uint64_t kMaxUnpackedBytes = 1024ull * 1024 * 1024;

// Downloads the package of the update and proves it genuine with the configured key before
// handing it back; nothing is written anywhere before that.
shell::Result<std::vector<std::uint8_t>> download_verified_package(const PendingUpdate& update,
                                                                   const UpdaterSettings& settings,
                                                                   HttpOptions http,
                                                                   const ProgressSend& send);

struct InstallationInputs {
  std::vector<std::string> own_arguments;
  std::optional<std::string> system_root;
  std::uint64_t max_unpacked_bytes = kMaxUnpackedBytes;
};

// Unpacks or writes the installer, builds its command line and starts it. The caller ends
// the process afterwards. When nothing could be started, no temporary folder is left.
shell::Result<InstallerCommand> start_installer(std::span<const std::uint8_t> verified_package,
                                                const UpdaterSettings& settings,
                                                const InstallationInputs& inputs,
                                                InstallerLauncher& launcher);

}  // namespace tv::updater
