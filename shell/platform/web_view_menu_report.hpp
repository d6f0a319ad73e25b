#pragma once

#include <cstddef>

namespace tv::shell::platform {

// Test-only hosts hear of every menu the web view would show on a right-click: the number of
// entries the shell lets it show, 0 when it shows none. Defined only in the test-only hosts
// (tests/hosts); elsewhere the weak declaration leaves it absent.
__attribute__((weak)) void report_web_view_menu(std::size_t entries);

}  // namespace tv::shell::platform
