#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/window.hpp"

namespace tv::shell::platform {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot: "png"
};

struct FileDialogOptions {
  enum class Mode { open, save };
  Mode mode = Mode::open;
  std::optional<std::string> title;
  // A folder, a file path, or a bare file name proposed in the save dialog.
  std::optional<std::string> default_path;
  std::vector<FileFilter> filters;
  bool multiple = false;   // open only
  bool directory = false;  // open only: pick folders
  bool can_create_directories = true;
};

enum class MessageKind { info, warning, error };

struct MessageDialogOptions {
  enum class Buttons { ok, ok_cancel, yes_no };
  std::string title;
  std::string message;
  MessageKind kind = MessageKind::info;
  Buttons buttons = Buttons::ok;
  // The affirmative button (OK or Yes) and the other one (Cancel or No).
  std::string accept_label;
  std::string reject_label;
};

// Native dialogs. Every call returns at once, the dialog stays open beside the running page, and
// `done` runs later on the main thread. Main thread only.
class Dialogs {
 public:
  using PathsDone = std::function<void(std::optional<std::vector<std::string>>)>;
  using ChoiceDone = std::function<void(bool accepted)>;

  virtual ~Dialogs() = default;

  // `done` gets the picked paths, or nothing when the user cancelled.
  virtual void pick_paths(Window* parent, const FileDialogOptions& options, PathsDone done) = 0;
  // `done` gets true when the user chose the affirmative button.
  virtual void show_message(Window* parent, const MessageDialogOptions& options,
                            ChoiceDone done) = 0;
};

std::unique_ptr<Dialogs> make_native_dialogs();

}  // namespace tv::shell::platform
