#pragma once

#include <memory>

#include "shell/core/command_set.hpp"

namespace tv::sets {

// "updater": `check`, `download`, `install` and `download_and_install` of the self-update,
// reading its settings from the configuration's "updater" entry.
std::unique_ptr<shell::CommandSet> make_updater_set();

}  // namespace tv::sets
