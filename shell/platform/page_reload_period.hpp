#pragma once

#include <chrono>
#include <optional>

namespace tv::shell::platform {

// How long a page's web-process ends are counted together before the host gives the page up.
// Test-only hosts take it from TV_TEST_PAGE_RELOAD_SECONDS, so that a test's ends fall within it
// however slowly the machine reloads; in the application the weak declaration leaves it absent
// and the budget's own period holds.
__attribute__((weak)) std::optional<std::chrono::seconds> page_reload_period_from_environment();

}  // namespace tv::shell::platform
