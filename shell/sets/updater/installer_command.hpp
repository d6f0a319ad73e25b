#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/sets/updater/updater_settings.hpp"

namespace tv::updater {

enum class InstallerKind { Program, WindowsInstallerPackage };

struct InstallerFile {
  InstallerKind kind = InstallerKind::Program;
  std::filesystem::path path;
};

// What is started: a file and its parameters (the Windows start joins them with blanks).
struct InstallerCommand {
  std::string file;
  std::vector<std::string> parameters;

  std::string parameterText() const;
};

struct InstallerCommandInputs {
  InstallMode mode = InstallMode::Passive;
  std::vector<std::string> installerArgs;
  std::vector<std::string> ownArguments;  // the running program's, without its path
  std::optional<std::string> systemRoot;  // the SYSTEMROOT environment value
};

InstallerCommand buildInstallerCommand(const InstallerFile& installer,
                                       const InstallerCommandInputs& inputs);

// One of the running program's arguments as it must stand inside LAUNCHAPPARGS="...".
std::string quoteLaunchAppArgument(std::string_view argument);

}  // namespace tv::updater
