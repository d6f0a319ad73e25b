#pragma once

#include <memory>
#include <vector>

#include "shell/core/command_set.hpp"

namespace tv::shell {

// The shell's own sets that every application has ("app", "resources", "window", "webview",
// "menu"). Start-up hands them to the event loop, which looks them up after the sets the
// application registered.
std::vector<std::unique_ptr<CommandSet>> builtin_command_sets();

}  // namespace tv::shell
