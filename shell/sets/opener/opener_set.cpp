/*
 * Implements the "opener" command set, which hands addresses and files to the desktop launcher.
 * open_url and open_path check their argument against the opener's global scope and refuse any
 * `with`, and open_path first turns an absolute path into a file URI. reveal_item_in_dir checks
 * that each path exists. The launcher is made on first use and shared with tasks started through
 * app.spawn, which answer the call once the launcher returns.
 */
#include "shell/sets/opener/opener_set.hpp"

#include <cctype>
#include <filesystem>

#include "shell/core/app_handle.hpp"
#include "shell/core/arguments.hpp"
#include "shell/core/percent_encoding.hpp"
#include "shell/sets/opener/link_click_script.hpp"
#include "shell/sets/opener/url_scope.hpp"

namespace tv::sets {

namespace {

using shell::Json;

std::string file_uri(const std::string& path) {
  std::string uri = "file://";
  for (const unsigned char c : path) {
    // Letters, digits and "/-_.~" are kept and every other byte is percent-escaped, so a space or
    // '#' in a name cannot end the path or start a fragment.
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri.push_back(static_cast<char>(c));
    } else {
      uri += shell::percent_escape(c);
    }
  }
  return uri;
}

class OpenerSet final : public shell::CommandSet {
 public:
  OpenerSet(bool link_click_handling, std::shared_ptr<shell::platform::Launcher> launcher)
      : link_click_handling_(link_click_handling), launcher_(std::move(launcher)) {}

  std::string name() const override { return "opener"; }

  std::vector<std::string> page_scripts() const override {
    if (!link_click_handling_) return {};
    return {std::string(link_click_script())};
  }

  bool handle(shell::Call& call, shell::AppHandle& app) override {
    const auto command = call.command_name();
    if (command == "open_url") {
      open_url(call, app);
    } else if (command == "open_path") {
      open_path(call, app);
    } else if (command == "reveal_item_in_dir") {
      reveal(call, app);
    } else {
      return false;
    }
    return true;
  }

 private:
  shell::platform::Launcher& launcher() {
    // When no launcher was supplied, one is created here, on the calling thread, the first time it
    // is needed.
    if (!launcher_) launcher_ = shell::platform::make_native_launcher();
    return *launcher_;
  }

  // No scope entry names an application, so opening with a chosen one is never admitted.
  static bool refuses_with(const shell::Call& call) {
    return shell::ArgumentReader(call).optional_value("with") != nullptr;
  }

  // `paths`, a list of texts, or else the one text `path`.
  static shell::Result<std::vector<std::string>> revealed_paths(
      const shell::ArgumentReader& arguments) {
    std::vector<std::string> paths;
    // A `paths` member takes precedence, and `path` is read only when `paths` is absent. The first
    // element that is not a string refuses the whole call.
    if (const Json* list = arguments.optional_value("paths")) {
      if (!list->is_array()) return arguments.refuse_type("paths", *list, "a sequence");
      for (const Json& p : *list) {
        if (!p.is_string()) return arguments.refuse_type("paths", p, "a string");
        paths.push_back(p.get<std::string>());
      }
      return paths;
    }
    auto path = arguments.required<std::string>("path");
    if (!path) return shell::unexpected(std::move(path.error()));
    paths.push_back(*std::move(path));
    return paths;
  }

  void launch(shell::Call& call, shell::AppHandle& app, std::string uri) {
    // Called only to make sure launcher_ is set before the task copies the shared pointer, which
    // keeps the launcher alive while the task runs.
    launcher();
    // The task gets its own copy of the responder and answers the call from the task's thread
    // after open_uri returns.
    app.spawn([responder = call.responder, launcher = launcher_, uri = std::move(uri)] {
      if (auto opened = launcher->open_uri(uri); !opened) {
        responder.reject(opened.error());
      } else {
        responder.resolve(nullptr);
      }
    });
  }

  void open_url(shell::Call& call, shell::AppHandle& app) {
    const auto url = shell::read_string_argument(call, "url");
    if (!url) {
      call.responder.reject(url.error());
      return;
    }
    // A text the handler could split is refused before any pattern sees it.
    if (!is_single_address(*url) || refuses_with(call) ||
        !scope_admits_url(app.access().global_scope("opener"), *url)) {
      call.responder.reject("Not allowed to open url " + std::string(*url));
      return;
    }
    launch(call, app, std::string(*url));
  }

  void open_path(shell::Call& call, shell::AppHandle& app) {
    const auto path = shell::read_string_argument(call, "path");
    if (!path) {
      call.responder.reject(path.error());
      return;
    }
    const std::string target(*path);
    // Relative paths are refused outright. The scope patterns are matched against the path text as
    // the page sent it.
    if (refuses_with(call) || !std::filesystem::path(target).is_absolute() ||
        !scope_admits_path(app.access().global_scope("opener"), target)) {
      call.responder.reject("Not allowed to open path " + target);
      return;
    }
    launch(call, app, file_uri(target));
  }

  void reveal(shell::Call& call, shell::AppHandle& app) {
    auto read = revealed_paths(shell::ArgumentReader(call));
    if (!read) {
      call.responder.reject(read.error());
      return;
    }
    std::vector<std::string> paths = *std::move(read);
    for (const auto& p : paths) {
      std::error_code error;
      // Every path is checked before any is revealed, so one missing path refuses the call and
      // nothing is shown. An error from exists counts as missing.
      if (!std::filesystem::path(p).is_absolute() || !std::filesystem::exists(p, error)) {
        call.responder.reject("Failed to reveal " + p + ": no such file");
        return;
      }
    }
    launcher();
    app.spawn([responder = call.responder, launcher = launcher_, paths = std::move(paths)] {
      for (const auto& p : paths) {
        // Paths are revealed in order. The first failure rejects the call and leaves the later
        // paths unrevealed, though earlier ones were already shown.
        if (auto revealed = launcher->reveal(p); !revealed) {
          responder.reject(revealed.error());
          return;
        }
      }
      responder.resolve(nullptr);
    });
  }

  bool link_click_handling_;
  std::shared_ptr<shell::platform::Launcher> launcher_;
};

}  // namespace

std::unique_ptr<shell::CommandSet> make_opener_set(bool link_click_handling) {
  // With no launcher given, launcher() makes the native one when it is first needed.
  return std::make_unique<OpenerSet>(link_click_handling, nullptr);
}

std::unique_ptr<shell::CommandSet> make_opener_set(
    bool link_click_handling, std::unique_ptr<shell::platform::Launcher> launcher) {
  return std::make_unique<OpenerSet>(link_click_handling, std::move(launcher));
}

}  // namespace tv::sets
