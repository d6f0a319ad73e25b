#pragma once

#include <memory>
#include <vector>

#include "shell/core/command_set.hpp"
#include "shell/core/context.hpp"
#include "shell/core/result.hpp"
#include "shell/core/shell_builder.hpp"

namespace tv::shell::platform {

// Builds the application from builder, context and the shell's built-in command sets (looked up
// after the builder's), opens its windows and runs the event loop on the calling (main) thread.
// Does not return once the application runs: the loop ends the process with its exit code.
// Returns the error only when the application cannot be built.
Result<void> run_event_loop(ShellBuilder builder, Context context,
                            std::vector<std::unique_ptr<CommandSet>> builtin_sets);

}  // namespace tv::shell::platform
