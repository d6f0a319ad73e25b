#pragma once

#include <memory>

#include "shell/core/command_set.hpp"

namespace tv::shell {

// "resources": `close` releases the resource-table entry `rid`.
std::unique_ptr<CommandSet> make_resources_set();

}  // namespace tv::shell
