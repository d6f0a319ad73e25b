#pragma once

#include "shell/core/window.hpp"

namespace tv::shell::platform {

// The platform's windows are the shell's own window interface, implemented by the backend.
using shell::LogicalPosition;
using shell::LogicalSize;
using shell::Window;

}  // namespace tv::shell::platform
