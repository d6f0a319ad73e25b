#pragma once

#include <functional>
#include <string>

#include "shell/core/json.hpp"

namespace tv::shell {

struct LogicalSize {
  double width = 0;
  double height = 0;
};

struct LogicalPosition {
  double x = 0;
  double y = 0;
};

// One native window with its web view, as the platform backend provides it. Main thread only:
// from another thread go through AppHandle::run_on_main_thread.
class Window {
 public:
  virtual ~Window() = default;

  virtual std::string label() const = 0;
  virtual std::string title() const = 0;
  virtual void set_title(const std::string& title) = 0;
  virtual LogicalSize inner_size() const = 0;
  virtual LogicalSize outer_size() const = 0;
  virtual LogicalPosition inner_position() const = 0;
  virtual LogicalPosition outer_position() const = 0;
  virtual double scale_factor() const = 0;
  virtual bool is_resizable() const = 0;
  virtual bool is_maximized() const = 0;
  virtual bool is_minimized() const = 0;
  virtual bool is_fullscreen() const = 0;
  virtual bool is_focused() const = 0;
  virtual bool is_visible() const = 0;
  virtual bool is_decorated() const = 0;
  virtual void toggle_maximize() = 0;
  virtual void close() = 0;

  // The web view's current address.
  virtual std::string webview_url() const = 0;
  // Runs a script in the page's top frame, without waiting for its result.
  virtual void evaluate_script(const std::string& script) = 0;

  // The backend's own window object (a GtkWindow* on GTK), for dialogs and menus that need a
  // parent. Null when the window is gone.
  virtual void* native_handle() const = 0;
};

}  // namespace tv::shell
