/*
 * Plain configuration values the shell is built from. A Config holds the app's window definitions
 * and security settings, its build and bundle settings, and a settings map for each command set.
 * Member initializers carry the reader's defaults, so a default-built WindowConfig describes an
 * 800 by 600 resizable window labelled "main". Config::window finds a definition by label.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/json.hpp"
#include "shell/core/url.hpp"

namespace tv::shell {

enum class TitleBarStyle { visible, transparent, overlay };

// The window reader's keys; every default is the reader's own.
struct WindowConfig {
  // Config::window looks a definition up by this label; when labels repeat, the first definition
  // wins.
  std::string label = "main";
  std::string url = "index.html";
  std::optional<std::string> user_agent;
  bool drag_drop_enabled = true;
  bool center = false;
  // x and y have no default value, while width and height default to 800 by 600.
  std::optional<double> x, y;
  double width = 800.0;
  double height = 600.0;
  std::optional<double> min_width, min_height, max_width, max_height;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  std::string title = "Tolvane Ventrel";
  bool fullscreen = false;
  bool focus = true;
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool always_on_bottom = false;
  bool always_on_top = false;
  bool visible_on_all_workspaces = false;
  bool content_protected = false;
  bool skip_taskbar = false;
  std::optional<std::string> window_classname;
  std::optional<std::string> theme;
  TitleBarStyle title_bar_style = TitleBarStyle::visible;
  bool hidden_title = false;
  bool accept_first_mouse = false;
  std::optional<std::string> tabbing_identifier;
  std::optional<std::string> additional_browser_args;
  bool shadow = true;
  // Kept as raw JSON rather than read into fields.
  std::optional<Json> window_effects;
  bool incognito = false;
  std::optional<std::string> parent;
  std::optional<std::string> proxy_url;
  bool zoom_hotkeys_enabled = false;
  bool browser_extensions_enabled = false;
  bool use_https_scheme = false;
  std::optional<bool> devtools;
  std::optional<std::string> background_color;
  bool create = true;
};

struct SecurityConfig {
  std::optional<std::string> csp;      // none: no Content-Security-Policy header is sent
  std::optional<std::string> dev_csp;  // none
  bool freeze_prototype = false;
  bool with_global_api = false;  // the shell's own page bundle is not injected
};

struct AppConfig {
  std::vector<WindowConfig> windows;
  SecurityConfig security;
};

struct BuildConfig {
  Url dev_url;
  std::string frontend_dist;
};

struct BundleConfig {
  std::vector<std::string> icons;
};

struct Config {
  std::string identifier;
  std::string product_name;
  std::string version;
  AppConfig app;
  BuildConfig build;
  BundleConfig bundle;
  // Keyed by command-set name; CommandSet::setup receives the entry for its own set.
  std::map<std::string, Json> command_set_settings;  // by command-set name

  // The definition of the window with that label, or null.
  const WindowConfig* window(const std::string& label) const;
};

}  // namespace tv::shell
