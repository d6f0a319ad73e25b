#pragma once

#include <memory>

#include "shell/core/command_set.hpp"
#include "shell/platform/dialogs.hpp"
#include "shell/sets/fs/run_time_scope.hpp"

namespace tv::sets {

// "dialog": `open`, `save`, `message`, `ask`, `confirm` as native dialogs beside the running
// page. Every path picked in `open` or `save` joins `scope`.
std::unique_ptr<shell::CommandSet> make_dialog_set();
std::unique_ptr<shell::CommandSet> make_dialog_set(
    std::unique_ptr<shell::platform::Dialogs> dialogs, std::shared_ptr<FsRunTimeScope> scope);

}  // namespace tv::sets
