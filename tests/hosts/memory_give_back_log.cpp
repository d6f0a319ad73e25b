// Test-only hosts: each pass that handed free memory back is a line of `memory.jsonl` beside the
// scripted dialogs' log, so a test sees that the host gave back what a page left once it had gone.
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

#include "shell/core/json.hpp"
#include "shell/core/memory_report.hpp"

namespace tv::shell {

void report_memory_given_back(bool released) {
  const char* folder = std::getenv("TV_TEST_DIALOG_DIR");
  if (!folder || !*folder) return;
  static std::mutex one_line_at_a_time;
  const std::lock_guard lock(one_line_at_a_time);
  std::ofstream(std::string(folder) + "/memory.jsonl", std::ios::app)
      << Json{{"released", released}}.dump() << '\n';
}

}  // namespace tv::shell
