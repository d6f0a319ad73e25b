/*
 * Creates a new instance of each built-in command set on every call and returns them in this
 * order: app, resources, window, webview, menu.
 */
#include "shell/sets/builtin/builtin_sets.hpp"

#include "shell/core/resources_set.hpp"
#include "shell/sets/app/app_set.hpp"
#include "shell/sets/menu/menu_set.hpp"
#include "shell/sets/window/window_set.hpp"

namespace tv::shell {

std::vector<std::unique_ptr<CommandSet>> builtin_command_sets() {
  std::vector<std::unique_ptr<CommandSet>> sets;
  sets.push_back(sets::make_app_set());
  sets.push_back(make_resources_set());
  sets.push_back(sets::make_window_set());
  sets.push_back(sets::make_webview_set());
  sets.push_back(sets::make_menu_set());
  return sets;
}

}  // namespace tv::shell
