#pragma once

#include <memory>

#include "shell/core/command_set.hpp"
#include "shell/platform/launcher.hpp"

namespace tv::sets {

// "opener": `open_url` (addresses the opener's global scope admits), `open_path` (paths it
// admits), `reveal_item_in_dir`; with link-click handling on, the page script that sends links
// to other origins to `open_url`.
std::unique_ptr<shell::CommandSet> make_opener_set(bool link_click_handling);
std::unique_ptr<shell::CommandSet> make_opener_set(
    bool link_click_handling, std::unique_ptr<shell::platform::Launcher> launcher);

}  // namespace tv::sets
