#pragma once

namespace tv::shell::platform {

// Test-only hosts hear of each pass that handed malloc's free memory back: `released` when the
// system got any. Defined only in the test-only hosts (tests/hosts); elsewhere the weak
// declaration leaves it absent.
__attribute__((weak)) void report_memory_given_back(bool released);

}  // namespace tv::shell::platform
