#pragma once

#include <string>
#include <vector>

namespace tv::updater {

// The platform this host is built for, as the release manifest names it.
struct BuildPlatform {
  std::string target;
  std::string arch;
  std::string key() const { return target + "-" + arch; }
};

BuildPlatform build_platform();

// The running program's own command-line arguments, without the program path.
std::vector<std::string> own_command_line_arguments();

}  // namespace tv::updater
