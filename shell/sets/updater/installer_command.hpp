#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/sets/updater/updater_settings.hpp"

namespace tv::updater {

enum class InstallerKind { program, windows_installer_package };

struct InstallerFile {
  InstallerKind kind = InstallerKind::program;
  std::filesystem::path path;
};

// What is started: a file and its parameters (the Windows start joins them with blanks).
struct InstallerCommand {
  std::string file;
  std::vector<std::string> parameters;

  std::string parameter_text() const;
};

struct InstallerCommandInputs {
  InstallMode mode = InstallMode::passive;
  std::vector<std::string> installer_args;
  std::vector<std::string> own_arguments;  // the running program's, without its path
  std::optional<std::string> system_root;  // the SYSTEMROOT environment value
};

InstallerCommand build_installer_command(const InstallerFile& installer,
                                         const InstallerCommandInputs& inputs);

// One of the running program's arguments as it must stand inside LAUNCHAPPARGS="...".
std::string quote_launch_app_argument(std::string_view argument);

}  // namespace tv::updater
