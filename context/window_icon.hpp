#pragma once

#include "shell/core/icon.hpp"

namespace tv::context {

// The 32 x 32 purple hexagonal badge of the window "main", borrowed from read-only data.
tv::shell::Icon default_window_icon();

}  // namespace tv::context
