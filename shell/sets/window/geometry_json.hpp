#pragma once

#include "shell/core/json.hpp"
#include "shell/core/window.hpp"
#include "shell/platform/screen.hpp"

namespace tv::sets {

// Sizes and positions are answered in physical pixels: logical ones times the scale factor.
shell::Json physical_size(shell::LogicalSize size, double scale);
shell::Json physical_position(shell::LogicalPosition position, double scale);
shell::Json monitor_json(const shell::platform::Monitor& monitor);

}  // namespace tv::sets
