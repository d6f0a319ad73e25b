#pragma once

#include <cstddef>

namespace tv::shell::platform {

// Test-only hosts hear when a call reaches each step (its request handed over by the web view,
// its body read, its arguments decoded, its answer encoded and handed back), with the bytes at
// that step and the request it is about, so that a test can tell the host's own time from the
// web view's. Called on the thread that did the step: the main thread but for "encoded", which
// is reported where the answer was encoded. Defined only in the test-only hosts (tests/hosts);
// elsewhere the weak declaration leaves it absent.
__attribute__((weak)) void report_call_stage(const void* request, const char* stage,
                                             std::size_t bytes);

}  // namespace tv::shell::platform
