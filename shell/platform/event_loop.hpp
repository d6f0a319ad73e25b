#pragma once

#include <string>

#include "shell/core/context.hpp"
#include "shell/core/shell_builder.hpp"

namespace tv::shell::platform {

// Builds the application from builder and context, opens its windows and runs the event loop on
// the calling (main) thread. Does not return once the application runs: the loop ends the
// process with its exit code. Returns the error only when the application cannot be built.
std::string run_event_loop(ShellBuilder builder, Context context);

}  // namespace tv::shell::platform
