/*
 * Answers the page's read-only questions about windows, monitors and web views, plus one command
 * that toggles maximisation. WindowSet first handles the questions that need no window. For the
 * names in is_window_query, it finds the window by label and lets answer build the reply.
 * WebviewSet treats each web view as the window with the same label. Unknown commands return false
 * and are not answered here.
 */
#include "shell/sets/window/window_set.hpp"

#include "shell/core/app_handle.hpp"
#include "shell/core/arguments.hpp"
#include "shell/platform/screen.hpp"
#include "shell/sets/window/geometry_json.hpp"

namespace tv::sets {

namespace {

using shell::Json;
using shell::Window;

// A missing monitor becomes JSON null rather than an error.
Json optional_monitor(const std::optional<shell::platform::Monitor>& monitor) {
  return monitor ? monitor_json(*monitor) : Json();
}

// The window (or web view) a call asks about: its `label`, else the caller's own.
shell::Result<std::string> asked_label(const shell::Call& call, const std::string& own) {
  // A failure to read label rejects the call, while an absent label falls back to the caller's
  // own.
  auto label = shell::ArgumentReader(call).optional<std::string>("label");
  if (!label) return shell::unexpected(std::move(label.error()));
  return label->value_or(own);
}

class WindowSet final : public shell::CommandSet {
 public:
  std::string name() const override { return "window"; }

  bool handle(shell::Call& call, shell::AppHandle& app) override {
    const auto command = call.command_name();
    // Questions that need no window.
    if (command == "get_all_windows") {
      Json labels = Json::array();
      // Configured windows are listed in configuration order, skipping those that are not open
      // now.
      for (const auto& w : app.config().app.windows) {
        if (app.window(w.label)) labels.push_back(w.label);
      }
      call.responder.resolve(labels);
      return true;
    }
    if (command == "available_monitors") {
      Json list = Json::array();
      for (const auto& m : shell::platform::available_monitors()) list.push_back(monitor_json(m));
      call.responder.resolve(list);
      return true;
    }
    if (command == "primary_monitor") {
      call.responder.resolve(optional_monitor(shell::platform::primary_monitor()));
      return true;
    }
    if (command == "monitor_from_point") {
      const shell::ArgumentReader arguments(call);
      const auto x = arguments.screen_coordinate("x");
      // When x fails, y takes its error, so a single check rejects with whichever coordinate
      // failed first.
      const auto y = x ? arguments.screen_coordinate("y") : x;
      if (!y) {
        call.responder.reject(y.error());
        return true;
      }
      call.responder.resolve(optional_monitor(
          shell::platform::monitor_at(static_cast<int>(*x), static_cast<int>(*y))));
      return true;
    }
    if (command == "cursor_position") {
      const auto position = shell::platform::cursor_position();
      if (!position) {
        call.responder.reject("the pointer's position is not known");
      } else {
        call.responder.resolve({{"x", position->first}, {"y", position->second}});
      }
      return true;
    }
    // Every other window command goes through the label lookup below, so an unknown label rejects
    // with "window not found" whatever was asked.
    if (!is_window_query(command)) return false;

    const auto label = asked_label(call, call.caller.window_label);
    if (!label) {
      call.responder.reject(label.error());
      return true;
    }
    Window* window = app.window(*label);
    if (!window) {
      call.responder.reject("window not found");
      return true;
    }
    // config is null for a label with no window definition, and answer then falls back to
    // defaults.
    const shell::WindowConfig* config = app.config().window(*label);
    call.responder.resolve(answer(command, *window, config));
    return true;
  }

 private:
  // Also serves as the gate for answer: only these names reach it, so a command that answer does
  // not match earlier is internal_toggle_maximize.
  static bool is_window_query(std::string_view command) {
    static constexpr std::string_view names[] = {
        "current_monitor", "inner_position", "inner_size",   "internal_toggle_maximize",
        "is_closable",     "is_decorated",   "is_enabled",   "is_focused",
        "is_fullscreen",   "is_maximizable", "is_maximized", "is_minimizable",
        "is_minimized",    "is_resizable",   "is_visible",   "outer_position",
        "outer_size",      "scale_factor",   "theme",        "title"};
    for (const auto name : names) {
      if (name == command) return true;
    }
    return false;
  }

  static Json answer(std::string_view command, Window& window, const shell::WindowConfig* config) {
    // The scale is read once and used for every size and position answer in this call.
    const double scale = window.scale_factor();
    if (command == "title") return window.title();
    if (command == "inner_size") return physical_size(window.inner_size(), scale);
    if (command == "outer_size") return physical_size(window.outer_size(), scale);
    if (command == "inner_position") return physical_position(window.inner_position(), scale);
    if (command == "outer_position") return physical_position(window.outer_position(), scale);
    if (command == "scale_factor") return scale;
    if (command == "is_resizable") return window.is_resizable();
    if (command == "is_maximized") return window.is_maximized();
    if (command == "is_minimized") return window.is_minimized();
    if (command == "is_fullscreen") return window.is_fullscreen();
    if (command == "is_focused") return window.is_focused();
    if (command == "is_visible") return window.is_visible();
    if (command == "is_decorated") return window.is_decorated();
    // Nothing the page may call changes these, so the window's definition still holds.
    if (command == "is_closable") return config ? config->closable : true;
    if (command == "is_maximizable") return config ? config->maximizable : true;
    if (command == "is_minimizable") return config ? config->minimizable : true;
    if (command == "is_enabled") return true;
    if (command == "theme") {
      // A configured theme of "Dark" or "dark" answers "dark", and any other configured text, such
      // as "Light" or "auto", answers "light". Without a configured theme, the platform preference
      // is used.
      if (config && config->theme)
        return *config->theme == "Dark" || *config->theme == "dark" ? "dark" : "light";
      return shell::platform::preferred_theme();
    }
    if (command == "current_monitor")
      return optional_monitor(shell::platform::monitor_of_window(window));
    // internal_toggle_maximize: a window that may not be resized or maximised stays as it is.
    if (window.is_resizable() && (!config || config->maximizable)) window.toggle_maximize();
    // The toggle answers null whether or not the window changed.
    return nullptr;
  }
};

class WebviewSet final : public shell::CommandSet {
 public:
  std::string name() const override { return "webview"; }

  bool handle(shell::Call& call, shell::AppHandle& app) override {
    const auto command = call.command_name();
    if (command == "get_all_webviews") {
      // Each window carries exactly one web view, labelled like the window.
      Json list = Json::array();
      for (const auto& w : app.config().app.windows) {
        if (app.window(w.label)) list.push_back({{"label", w.label}, {"windowLabel", w.label}});
      }
      call.responder.resolve(list);
      return true;
    }
    if (command != "webview_position" && command != "webview_size") return false;
    // The web view label is looked up as a window label, which works because each web view shares
    // its window's label.
    const auto label = asked_label(call, call.caller.webview_label);
    if (!label) {
      call.responder.reject(label.error());
      return true;
    }
    Window* window = app.window(*label);
    if (!window) {
      call.responder.reject("webview not found");
      return true;
    }
    // The web view fills its window's client area.
    if (command == "webview_position") {
      call.responder.resolve({{"x", 0}, {"y", 0}});
    } else {
      call.responder.resolve(physical_size(window->inner_size(), window->scale_factor()));
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<shell::CommandSet> make_window_set() { return std::make_unique<WindowSet>(); }
std::unique_ptr<shell::CommandSet> make_webview_set() { return std::make_unique<WebviewSet>(); }

}  // namespace tv::sets
