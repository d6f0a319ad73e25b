#pragma once

#include <memory>
#include <string_view>

#include "shell/core/command_set.hpp"

namespace tv::sets {

// The version of this web-view shell, as `shell_version` reports it.
inline constexpr std::string_view kShellVersion = "1.0.0";

// "app": `name` and `version` of the application, `shell_version` of the shell.
std::unique_ptr<shell::CommandSet> make_app_set();

}  // namespace tv::sets
