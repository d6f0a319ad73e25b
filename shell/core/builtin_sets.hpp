#pragma once

#include <memory>
#include <vector>

#include "shell/core/command_set.hpp"

namespace tv::shell {

// The shell's own sets that every application has ("app", "resources", "window", "webview",
// "menu"), looked up after the sets the application registered. Defined by tv_shell_builtins.
std::vector<std::unique_ptr<CommandSet>> builtin_command_sets();

}  // namespace tv::shell
