#pragma once

#include "shell/core/app_handle.hpp"
#include "shell/core/call.hpp"

namespace tv::shell {

// Commands only test-only hosts know, named without the "plugin:" prefix like `greet` and asked
// before the host's router (by ShellHost); true when it took the call. Defined only in the
// test-only hosts (tests/hosts) and the host's own tests; in the application the weak declaration
// leaves it absent, so no such command exists there.
__attribute__((weak)) bool run_test_command(Call& call, AppHandle& app);

}  // namespace tv::shell
