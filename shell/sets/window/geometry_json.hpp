#pragma once

#include "shell/core/json.hpp"
#include "shell/platform/screen.hpp"
#include "shell/platform/window.hpp"

namespace tv::sets {

// Sizes and positions are answered in physical pixels: logical ones times the scale factor.
shell::Json physical_size(shell::platform::LogicalSize size, double scale);
shell::Json physical_position(shell::platform::LogicalPosition position, double scale);
shell::Json monitor_json(const shell::platform::Monitor& monitor);

}  // namespace tv::sets
