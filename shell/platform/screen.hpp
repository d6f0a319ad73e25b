#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/core/window.hpp"

namespace tv::shell::platform {

struct PhysicalRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Monitor {
  std::string name;
  PhysicalRect bounds;     // physical pixels
  PhysicalRect work_area;  // physical pixels
  double scale_factor = 1.0;
};

// Questions about the screen that the window itself cannot answer. Main thread only.
std::vector<Monitor> available_monitors();
std::optional<Monitor> primary_monitor();
std::optional<Monitor> monitor_of_window(const Window& window);
std::optional<Monitor> monitor_at(int physical_x, int physical_y);
// The pointer's position on the screen, in physical pixels.
std::optional<std::pair<int, int>> cursor_position();
// "dark" or "light", as the desktop's theme prefers.
std::string preferred_theme();

}  // namespace tv::shell::platform
