#pragma once

#include "shell/core/call.hpp"
#include "shell/core/shell_builder.hpp"

namespace tv {

// Start-up: registers the command sets, builds the context on its own thread and hands both to
// the shell's event loop. Never returns: the loop or a fatal stop ends the process.
[[noreturn]] void run();

// Steps one to seven of start-up: the five command sets in order and the host's router.
shell::ShellBuilder prepare_shell_builder();

// The host's own handler of commands without the "plugin:" prefix: knows `greet` only.
bool command_router(shell::Call call);

// The router's call-once entry: moves the call into a local copy and routes it.
bool call_router_once(shell::Call&& call);

}  // namespace tv
