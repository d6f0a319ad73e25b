#include "shell/sets/dialog/scripted_dialogs.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/core/json.hpp"

namespace tv::sets {

namespace {

using shell::Json;
using shell::Window;
using namespace shell::platform;

// Each dialog takes the first answer of `<folder>/answers.json` (a JSON array; the rest is written
// back) and appends what it was asked as one JSON line to `<folder>/log.jsonl`. A file dialog's
// answer is a path, a list of paths or null (cancel); a message dialog's answer is true or false.
// No answer left counts as cancel.
class ScriptedDialogs final : public Dialogs {
 public:
  explicit ScriptedDialogs(std::string folder) : folder_(std::move(folder)) {}

  void pick_paths(Window*, const FileDialogOptions& options, PathsDone done) override {
    Json filters = Json::array();
    for (const auto& f : options.filters)
      filters.push_back({{"name", f.name}, {"extensions", f.extensions}});
    log({{"dialog", options.mode == FileDialogOptions::Mode::save ? "save" : "open"},
         {"title", options.title ? Json(*options.title) : Json()},
         {"defaultPath", options.default_path ? Json(*options.default_path) : Json()},
         {"filters", filters},
         {"multiple", options.multiple},
         {"directory", options.directory}});
    const Json answer = next_answer();
    if (answer.is_string()) {
      done(std::vector<std::string>{answer.get<std::string>()});
    } else if (answer.is_array()) {
      std::vector<std::string> paths;
      for (const Json& p : answer) {
        if (p.is_string()) paths.push_back(p.get<std::string>());
      }
      done(std::move(paths));
    } else {
      done(std::nullopt);
    }
  }

  void show_message(Window*, const MessageDialogOptions& options, ChoiceDone done) override {
    static constexpr const char* kinds[] = {"info", "warning", "error"};
    static constexpr const char* buttons[] = {"ok", "ok_cancel", "yes_no"};
    log({{"dialog", "message"},
         {"title", options.title},
         {"message", options.message},
         {"kind", kinds[static_cast<int>(options.kind)]},
         {"buttons", buttons[static_cast<int>(options.buttons)]},
         {"acceptLabel", options.accept_label},
         {"rejectLabel", options.reject_label}});
    const Json answer = next_answer();
    done(answer.is_boolean() && answer.get<bool>());
  }

 private:
  Json next_answer() {
    const std::string path = folder_ + "/answers.json";
    std::ifstream in(path);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    Json answers = Json::parse(text.str(), nullptr, false);
    if (!answers.is_array() || answers.empty()) return nullptr;
    Json first = answers.front();
    answers.erase(answers.begin());
    std::ofstream(path, std::ios::trunc) << answers.dump();
    return first;
  }

  void log(const Json& entry) {
    std::ofstream(folder_ + "/log.jsonl", std::ios::app) << entry.dump() << '\n';
  }

  std::string folder_;
};

}  // namespace

std::unique_ptr<Dialogs> scripted_dialogs_from_environment() {
  const char* folder = std::getenv("TV_TEST_DIALOG_DIR");
  if (!folder || !*folder) return nullptr;
  return std::make_unique<ScriptedDialogs>(folder);
}

}  // namespace tv::sets
