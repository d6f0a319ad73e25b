#pragma once

#include <string_view>

namespace tv::shell::platform {

enum class PageMenuEvent {
  shown,     // on screen and holding the keyboard and pointer, so keys reach it
  declined,  // the window could not show it
  chosen,    // an item was picked; its text comes along
  closed,
};

// Test-only hosts hear of each native menu the page pops up. Defined only in the test-only
// hosts (tests/hosts); elsewhere the weak declaration leaves it absent.
__attribute__((weak)) void report_page_menu(PageMenuEvent event, std::string_view item_text);

}  // namespace tv::shell::platform
