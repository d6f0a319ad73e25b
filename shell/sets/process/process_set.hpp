#pragma once

#include <memory>

#include "shell/core/command_set.hpp"

namespace tv::sets {

// "process": `exit` ends the event loop with a code, `restart` starts the executable anew.
std::unique_ptr<shell::CommandSet> make_process_set();

}  // namespace tv::sets
