#pragma once

#include <string>
#include <string_view>

#include "shell/core/semver.hpp"

namespace tv::shell {

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string_view authors;
  std::string_view description;
  std::string_view package_name;  // the build package's name
};

}  // namespace tv::shell
