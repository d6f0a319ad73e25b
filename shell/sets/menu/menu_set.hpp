#pragma once

#include <functional>
#include <memory>

#include "shell/core/command_set.hpp"
#include "shell/platform/menus.hpp"

namespace tv::sets {

using MenuFactory = std::function<std::unique_ptr<shell::platform::NativeMenu>(
    std::vector<shell::platform::MenuEntry>)>;

// "menu", as far as native context menus need it: `new` builds a popup menu whose items report
// on their channels, `popup` shows it in a window at the pointer or a given position.
std::unique_ptr<shell::CommandSet> make_menu_set();
std::unique_ptr<shell::CommandSet> make_menu_set(MenuFactory factory);

}  // namespace tv::sets
