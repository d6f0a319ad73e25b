#include <cstdlib>
#include <fstream>

#include "shell/core/json.hpp"
#include "shell/platform/web_view_menu_report.hpp"

namespace tv::shell::platform {

// Beside the scripted dialogs' log, so a test knows that a right-click has been decided on, also
// when no menu opened.
void report_web_view_menu(std::size_t entries) {
  const char* folder = std::getenv("TV_TEST_DIALOG_DIR");
  if (!folder || !*folder) return;
  const Json entry{{"shown", entries > 0}, {"entries", entries}};
  std::ofstream(std::string(folder) + "/web-view-menus.jsonl", std::ios::app)
      << entry.dump() << '\n';
}

}  // namespace tv::shell::platform
