#pragma once

#include <memory>
#include <optional>

#include "shell/core/access_authority.hpp"
#include "shell/core/assets.hpp"
#include "shell/core/config.hpp"
#include "shell/core/icon.hpp"
#include "shell/core/package_info.hpp"

namespace tv::shell {

// Everything the shell needs besides the builder: built once on the context thread, then moved
// into the event loop and never changed.
struct Context {
  Config config;
  PackageInfo package_info;
  std::optional<Icon> app_icon;
  std::optional<Icon> default_window_icon;
  std::unique_ptr<Assets> assets;
  std::unique_ptr<AccessAuthority> authority;
};

}  // namespace tv::shell
