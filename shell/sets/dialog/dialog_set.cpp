/*
 * Serves the "dialog" commands. It reads their options, shows platform dialogs against the
 * caller's window, and settles the page's call from the dialog's callback. The platform dialogs
 * are created on first use unless they were injected. Picked paths are added to the file-system
 * run-time scope held by the set.
 */
#include "shell/sets/dialog/dialog_set.hpp"

#include "shell/core/app_handle.hpp"
#include "shell/sets/dialog/alert_confirm_script.hpp"
#include "shell/sets/dialog/dialog_backend.hpp"
#include "shell/sets/dialog/dialog_options.hpp"
#include "shell/sets/dialog/dialog_text.hpp"

namespace tv::sets {

namespace {

using shell::Json;
using shell::platform::FileDialogOptions;

class DialogSet final : public shell::CommandSet {
 public:
  DialogSet(std::unique_ptr<shell::platform::Dialogs> dialogs,
            std::shared_ptr<FsRunTimeScope> scope)
      : dialogs_(std::move(dialogs)), scope_(std::move(scope)) {}

  std::string name() const override { return "dialog"; }

  // The set contributes one page script, the compiled-in alert_confirm.js text.
  std::vector<std::string> page_scripts() const override {
    return {std::string(alert_confirm_script())};
  }

  bool handle(shell::Call& call, shell::AppHandle& app) override {
    const auto command = call.command_name();
    if (command == "open") {
      pick(call, app, FileDialogOptions::Mode::open);
    } else if (command == "save") {
      pick(call, app, FileDialogOptions::Mode::save);
    } else if (command == "message" || command == "ask" || command == "confirm") {
      message(call, app);
    } else {
      return false;
    }
    return true;
  }

 private:
  // Created lazily, so that without injected dialogs the choice between scripted and native
  // dialogs is made at the first command.
  shell::platform::Dialogs& dialogs() {
    if (!dialogs_) dialogs_ = make_dialogs();
    return *dialogs_;
  }

  void pick(shell::Call& call, shell::AppHandle& app, FileDialogOptions::Mode mode) {
    auto options = read_file_dialog_options(shell::ArgumentReader(call), mode);
    if (!options) {
      call.responder.reject(options.error());
      return;
    }
    const auto& chosen = *options;
    // Only an open with `multiple` answers with a list; save and a single open answer with one
    // path string.
    const bool many = mode == FileDialogOptions::Mode::open && chosen.multiple;
    dialogs().pick_paths(app.window(call.caller.window_label), chosen,
                         [responder = call.responder, scope = scope_,
                          many](std::optional<std::vector<std::string>> paths) {
                           // A cancelled dialog (no value) and an empty selection both resolve to
                           // null, and nothing joins the scope.
                           if (!paths || paths->empty()) {
                             responder.resolve(nullptr);
                             return;
                           }
                           // Every returned path is admitted, not only the first, so later fs
                           // writes to any of them pass the scope check.
                           for (const auto& path : *paths) scope->allow(path);
                           if (many) {
                             responder.resolve(Json(*paths));
                           } else {
                             responder.resolve(paths->front());
                           }
                         });
  }

  void message(shell::Call& call, shell::AppHandle& app) {
    // An empty product name falls back to the package name as the dialog's default title.
    const std::string default_title =
        app.config().product_name.empty() ? app.package_info().name : app.config().product_name;
    auto options = read_message_dialog_options(shell::ArgumentReader(call), default_title);
    if (!options) {
      call.responder.reject(options.error());
      return;
    }
    // The message is cut to the dialog text bounds before it is shown.
    options->message = bounded_dialog_text(options->message);
    dialogs().show_message(
        app.window(call.caller.window_label), *options,
        [responder = call.responder](bool accepted) { responder.resolve(accepted); });
  }

  std::unique_ptr<shell::platform::Dialogs> dialogs_;
  std::shared_ptr<FsRunTimeScope> scope_;
};

}  // namespace

std::unique_ptr<shell::CommandSet> make_dialog_set() {
  // Default form: the dialogs are chosen on first use, and the scope comes from
  // shared_fs_run_time_scope().
  return std::make_unique<DialogSet>(nullptr, shared_fs_run_time_scope());
}

std::unique_ptr<shell::CommandSet> make_dialog_set(
    std::unique_ptr<shell::platform::Dialogs> dialogs, std::shared_ptr<FsRunTimeScope> scope) {
  return std::make_unique<DialogSet>(std::move(dialogs), std::move(scope));
}

}  // namespace tv::sets
