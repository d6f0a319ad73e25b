/*
 * Builds the permission set that lets the window "main" call a fixed list of host commands. A
 * table of command names by set is turned into host command names, each with a grant count. Every
 * count then becomes that many identical grants for local callers whose window matches "main". The
 * opener set also gets a global scope with mailto, tel, http and https patterns, and
 * build_access_authority passes this set, together with the manifests, to
 * acl::create_access_authority.
 */
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "context/permissions/permissions.hpp"
#include "shell/core/fatal_stop.hpp"
#include "shell/core/json.hpp"

namespace tv::context {
namespace {

// One row of the table: a command set name and the command names granted in it.
struct GrantedCommands {
  std::string_view set;
  std::initializer_list<std::string_view> commands;
};

// Granted commands, by command set. They are what the defaults of "core", "dialog", "opener"
// and "updater", "allow-restart" of "process" and "allow-write-file" and
// "allow-write-text-file" of "fs" resolve to; the process set's "exit", the opener's
// "open_path" and every file-system read stay out.
void collect_granted(std::map<std::string, int>& grants_per_key) {
  // Each (set, command) pair is turned into a key by acl::host_command_name, and these keys become
  // the entries of allowed_commands.
  const std::initializer_list<GrantedCommands> table = {
      {"app", {"name", "version", "shell_version"}},
      {"dialog", {"ask", "confirm", "message", "open", "save"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"fs", {"open", "write", "write_file", "write_text_file"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu",
       {"append",
        "create_default",
        "get",
        "insert",
        "is_checked",
        "is_enabled",
        "items",
        "new",
        "popup",
        "prepend",
        "remove",
        "remove_at",
        "set_accelerator",
        "set_as_app_menu",
        "set_as_help_menu_for_nsapp",
        "set_as_window_menu",
        "set_as_windows_menu_for_nsapp",
        "set_checked",
        "set_enabled",
        "set_icon",
        "set_text",
        "text"}},
      {"opener", {"open_url", "reveal_item_in_dir"}},
      {"path",
       {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
        "resolve_directory"}},
      {"process", {"restart"}},
      {"resources", {"close"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
        "set_visible"}},
      {"updater", {"check", "download", "download_and_install", "install"}},
      {"webview",
       {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"window",
       {"available_monitors",
        "current_monitor",
        "cursor_position",
        "get_all_windows",
        "inner_position",
        "inner_size",
        "internal_toggle_maximize",
        "is_closable",
        "is_decorated",
        "is_enabled",
        "is_focused",
        "is_fullscreen",
        "is_maximizable",
        "is_maximized",
        "is_minimizable",
        "is_minimized",
        "is_resizable",
        "is_visible",
        "monitor_from_point",
        "outer_position",
        "outer_size",
        "primary_monitor",
        "scale_factor",
        "theme",
        "title"}},
  };
  for (const auto& [set, commands] : table) {
    for (const std::string_view command : commands) {
      // Assigning 1 rather than incrementing means a pair listed twice in the table still counts
      // as one grant.
      grants_per_key[acl::host_command_name(set, command)] = 1;
    }
  }
  // Granted a second time on their own besides their set's default; the extra grant is
  // identical and changes no outcome.
  for (const char* doubled : {"plugin:dialog|ask", "plugin:dialog|message", "plugin:updater|check",
                              "plugin:updater|download_and_install"}) {
    // Incrementing raises a key already present from 1 to 2; a key not yet present starts at 1.
    ++grants_per_key[doubled];
  }
}

// Each grant admits only callers in the local execution context whose window matches the glob
// "main"; the two trailing members stay empty. A failure to compile the fixed pattern ends in
// fatal_stop.
acl::CommandGrant grant_for_main_window() {
  auto main_window = acl::GlobPattern::compile("main");
  if (!main_window) shell::fatal_stop("called `Result::unwrap()` on an `Err` value", "main");
  return acl::CommandGrant{acl::ExecutionContext::local(), {std::move(*main_window)}, {}, {}};
}

}  // namespace

// Keys come out of the std::map in sorted order, and each key gets as many grants as its count;
// "plugin:dialog|ask", with a count of 2, gets two equal grants.
acl::PermissionSet build_permission_set() {
  std::map<std::string, int> grants_per_key;
  collect_granted(grants_per_key);

  acl::PermissionSet set;
  for (const auto& [key, count] : grants_per_key) {
    std::vector<acl::CommandGrant> grants;
    // The pattern is compiled again for each grant, since grant_for_main_window is called once per
    // count.
    for (int i = 0; i < count; ++i) grants.push_back(grant_for_main_window());
    set.allowed_commands.emplace(key, std::move(grants));
  }
  using shell::Json;
  // Only the opener set gets a global scope: four URL patterns in the first list, and the second
  // list left empty.
  set.global_scope.emplace(
      "opener",
      acl::Scope{{Json::object({{"url", "mailto:*"}}), Json::object({{"url", "tel:*"}}),
                  Json::object({{"url", "http://*"}}), Json::object({{"url", "https://*"}})},
                 {}});
  return set;
}

// The manifests and this set go to acl::create_access_authority, and the caller owns the result.
std::unique_ptr<acl::Authority> build_access_authority() {
  return acl::create_access_authority(build_permission_manifests(), build_permission_set());
}

}  // namespace tv::context
