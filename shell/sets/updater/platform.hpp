#pragma once

#include <string>

namespace tv::updater {

// The platform this host is built for, as the release manifest names it.
struct BuildPlatform {
  std::string target;
  std::string arch;
  std::string key() const { return target + "-" + arch; }
};

BuildPlatform build_platform();

}  // namespace tv::updater
