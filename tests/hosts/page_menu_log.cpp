#include <cstdlib>
#include <fstream>
#include <string>

#include "shell/core/json.hpp"
#include "shell/platform/page_menu_report.hpp"

namespace tv::shell::platform {

namespace {

const char* event_name(PageMenuEvent event) {
  switch (event) {
    case PageMenuEvent::shown:
      return "shown";
    case PageMenuEvent::declined:
      return "declined";
    case PageMenuEvent::chosen:
      return "chosen";
    case PageMenuEvent::closed:
      return "closed";
  }
  return "unknown";
}

}  // namespace

// Beside the scripted dialogs' log, so a test presses keys only once the menu takes them.
void report_page_menu(PageMenuEvent event, std::string_view item_text) {
  const char* folder = std::getenv("TV_TEST_DIALOG_DIR");
  if (!folder || !*folder) return;
  Json entry{{"event", event_name(event)}};
  if (event == PageMenuEvent::chosen) entry["text"] = std::string(item_text);
  std::ofstream(std::string(folder) + "/page-menus.jsonl", std::ios::app) << entry.dump() << '\n';
}

}  // namespace tv::shell::platform
