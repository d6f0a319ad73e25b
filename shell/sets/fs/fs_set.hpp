#pragma once

#include <memory>

#include "shell/core/command_set.hpp"
#include "shell/sets/fs/run_time_scope.hpp"

namespace tv::sets {

// "fs": `write_file`, `write_text_file`, `open` and `write`, each only on a path in `scope`
// (the files the user picked in a dialog during this run).
std::unique_ptr<shell::CommandSet> make_fs_set();
std::unique_ptr<shell::CommandSet> make_fs_set(std::shared_ptr<FsRunTimeScope> scope);

}  // namespace tv::sets
