#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "context/permissions/permissions.hpp"
#include "shell/acl/grant_resolution.hpp"

namespace tv::context {
namespace {

using shell::Json;

// What the application grants the window "main", as permission identifiers; the compiled-in
// set must be exactly what this resolves to.
const std::vector<std::string> kGrantList = {
    "core:default",
    "dialog:default",
    "dialog:allow-ask",
    "dialog:allow-message",
    "opener:default",
    "updater:default",
    "updater:allow-check",
    "updater:allow-download-and-install",
    "process:allow-restart",
    "fs:allow-write-file",
    "fs:allow-write-text-file",
};

std::set<std::string> expected_commands() {
  const std::map<std::string, std::vector<std::string>> by_set = {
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
  std::set<std::string> names;
  for (const auto& [set, commands] : by_set) {
    for (const auto& command : commands) names.insert("plugin:" + set + "|" + command);
  }
  return names;
}

acl::PermissionSet resolve_grant_list() {
  acl::GrantTarget target{acl::ExecutionContext::local(), {*acl::GlobPattern::compile("main")}, {}};
  auto resolved = acl::resolve_grants(build_permission_manifests(), kGrantList, target);
  EXPECT_TRUE(resolved.set.has_value()) << resolved.error;
  return std::move(*resolved.set);
}

std::map<std::string, std::size_t> grant_counts(const acl::PermissionSet& set) {
  std::map<std::string, std::size_t> counts;
  for (const auto& [name, grants] : set.allowed_commands) counts[name] = grants.size();
  return counts;
}

TEST(PermissionSet, GrantListResolvesToExactlyTheNinetyNineCommands) {
  const acl::PermissionSet resolved = resolve_grant_list();
  std::set<std::string> names;
  for (const auto& [name, grants] : resolved.allowed_commands) names.insert(name);
  EXPECT_EQ(names.size(), 99u);
  EXPECT_EQ(names, expected_commands());
}

TEST(PermissionSet, CompiledSetIsWhatTheGrantListResolvesTo) {
  const acl::PermissionSet compiled = build_permission_set();
  const acl::PermissionSet resolved = resolve_grant_list();
  EXPECT_EQ(grant_counts(compiled), grant_counts(resolved));
  EXPECT_TRUE(compiled.denied_commands.empty());
  EXPECT_TRUE(compiled.command_scopes.empty());
  ASSERT_EQ(compiled.global_scope.size(), 1u);
  ASSERT_EQ(resolved.global_scope.size(), 1u);
  EXPECT_EQ(compiled.global_scope.at("opener").allow, resolved.global_scope.at("opener").allow);
  EXPECT_EQ(compiled.global_scope.at("opener").allow,
            (std::vector<Json>{
                Json::object({{"url", "mailto:*"}}), Json::object({{"url", "tel:*"}}),
                Json::object({{"url", "http://*"}}), Json::object({{"url", "https://*"}})}));
  EXPECT_TRUE(compiled.global_scope.at("opener").deny.empty());
}

TEST(PermissionSet, HoldsOneHundredThreeLocalGrantsForMain) {
  const acl::PermissionSet compiled = build_permission_set();
  std::size_t total = 0;
  std::set<std::string> doubled;
  for (const auto& [name, grants] : compiled.allowed_commands) {
    total += grants.size();
    if (grants.size() == 2) doubled.insert(name);
    EXPECT_LE(grants.size(), 2u) << name;
    for (const acl::CommandGrant& grant : grants) {
      EXPECT_TRUE(grant.context.is_local()) << name;
      ASSERT_EQ(grant.windows.size(), 1u) << name;
      EXPECT_EQ(grant.windows.front().text(), "main");
      EXPECT_TRUE(grant.webviews.empty()) << name;
      EXPECT_FALSE(grant.scope_id.has_value()) << name;
    }
  }
  EXPECT_EQ(total, 103u);
  EXPECT_EQ(doubled,
            (std::set<std::string>{"plugin:dialog|ask", "plugin:dialog|message",
                                   "plugin:updater|check", "plugin:updater|download_and_install"}));
}

TEST(PermissionSet, GrantsNothingThatReadsOrChangesState) {
  const acl::PermissionSet compiled = build_permission_set();
  for (const char* name :
       {"plugin:process|exit", "plugin:opener|open_path", "plugin:fs|read_file",
        "plugin:fs|read_dir", "plugin:fs|mkdir", "plugin:fs|remove", "plugin:fs|rename",
        "plugin:window|set_title", "plugin:webview|create_webview", "plugin:app|app_hide",
        "plugin:app|set_app_theme"}) {
    EXPECT_FALSE(compiled.allowed_commands.contains(name)) << name;
  }
}

}  // namespace
}  // namespace tv::context
