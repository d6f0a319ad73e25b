#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/window.hpp"

namespace tv::shell::platform {

struct MenuEntry {
  enum class Kind { item, separator, submenu };
  Kind kind = Kind::item;
  std::string text;
  bool enabled = true;
  std::function<void()> on_choose;  // runs on the main thread when the user picks the item
  std::vector<MenuEntry> children;  // submenu only
};

// A native popup menu. Main thread only.
class NativeMenu {
 public:
  virtual ~NativeMenu() = default;
  // Pops the menu up in `window`: at `at` (logical coordinates inside the window) or, without
  // it, at the pointer's position. False when the window cannot show it.
  virtual bool popup(Window& window, std::optional<LogicalPosition> at) = 0;
};

std::unique_ptr<NativeMenu> make_native_menu(std::vector<MenuEntry> entries);

}  // namespace tv::shell::platform
