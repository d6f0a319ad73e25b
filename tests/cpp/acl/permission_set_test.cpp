/*
 * Pins down the permission set that build_permission_set compiles: which commands it grants, how
 * many per command set, which scopes it holds and what each grant looks like. Each test builds its
 * own set and reads it directly. The first two tests look at the keys of allowed_commands: one
 * counts them by the name between "plugin:" and '|', the other compares them name by name with a
 * written list. The rest check the scopes, the shape of every grant, and a list of commands that
 * must stay ungranted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "context/permissions/permissions.hpp"

namespace tv::context {
namespace {

using shell::Json;

// The compiled-in set is what the build resolved from the grant list; these are the counts it
// must come to, set by set.
TEST(PermissionSet, GrantsTheNinetyNineCommandsSetBySet) {
  const acl::PermissionSet compiled = build_permission_set();
  std::map<std::string, std::size_t> per_set;
  for (const auto& [name, grants] : compiled.allowed_commands) {
    // The count below cuts the set name out at a fixed offset of 7, which is right only for keys
    // with this prefix.
    ASSERT_TRUE(name.starts_with("plugin:")) << name;
    const auto bar = name.find('|');
    ASSERT_NE(bar, std::string::npos) << name;
    // For "plugin:menu|popup", bar is 11, so substr(7, 4) gives "menu".
    ++per_set[name.substr(7, bar - 7)];
  }
  // 99 is the sum of the per-set counts below: 3+5+4+4+5+22+2+8+1+1+11+4+4+25.
  EXPECT_EQ(compiled.allowed_commands.size(), 99u);
  // Comparing whole maps also fails on a set that is granted but not listed here, or listed but
  // granted nothing.
  EXPECT_EQ(per_set, (std::map<std::string, std::size_t>{{"app", 3},
                                                         {"dialog", 5},
                                                         {"event", 4},
                                                         {"fs", 4},
                                                         {"image", 5},
                                                         {"menu", 22},
                                                         {"opener", 2},
                                                         {"path", 8},
                                                         {"process", 1},
                                                         {"resources", 1},
                                                         {"tray", 11},
                                                         {"updater", 4},
                                                         {"webview", 4},
                                                         {"window", 25}}));
}

// Every granted name, written out: a grant swapped for another of the same set keeps every count
// above and shows only here.
TEST(PermissionSet, GrantsExactlyTheseCommands) {
  // A std::set keeps the names sorted, which set_difference below needs; a name typed twice would
  // collapse and fail the size check.
  const std::set<std::string> expected{
      "plugin:app|name",
      "plugin:app|shell_version",
      "plugin:app|version",
      "plugin:dialog|ask",
      "plugin:dialog|confirm",
      "plugin:dialog|message",
      "plugin:dialog|open",
      "plugin:dialog|save",
      "plugin:event|emit",
      "plugin:event|emit_to",
      "plugin:event|listen",
      "plugin:event|unlisten",
      "plugin:fs|open",
      "plugin:fs|write",
      "plugin:fs|write_file",
      "plugin:fs|write_text_file",
      "plugin:image|from_bytes",
      "plugin:image|from_path",
      "plugin:image|new",
      "plugin:image|rgba",
      "plugin:image|size",
      "plugin:menu|append",
      "plugin:menu|create_default",
      "plugin:menu|get",
      "plugin:menu|insert",
      "plugin:menu|is_checked",
      "plugin:menu|is_enabled",
      "plugin:menu|items",
      "plugin:menu|new",
      "plugin:menu|popup",
      "plugin:menu|prepend",
      "plugin:menu|remove",
      "plugin:menu|remove_at",
      "plugin:menu|set_accelerator",
      "plugin:menu|set_as_app_menu",
      "plugin:menu|set_as_help_menu_for_nsapp",
      "plugin:menu|set_as_window_menu",
      "plugin:menu|set_as_windows_menu_for_nsapp",
      "plugin:menu|set_checked",
      "plugin:menu|set_enabled",
      "plugin:menu|set_icon",
      "plugin:menu|set_text",
      "plugin:menu|text",
      "plugin:opener|open_url",
      "plugin:opener|reveal_item_in_dir",
      "plugin:path|basename",
      "plugin:path|dirname",
      "plugin:path|extname",
      "plugin:path|is_absolute",
      "plugin:path|join",
      "plugin:path|normalize",
      "plugin:path|resolve",
      "plugin:path|resolve_directory",
      "plugin:process|restart",
      "plugin:resources|close",
      "plugin:tray|get_by_id",
      "plugin:tray|new",
      "plugin:tray|remove_by_id",
      "plugin:tray|set_icon",
      "plugin:tray|set_icon_as_template",
      "plugin:tray|set_menu",
      "plugin:tray|set_show_menu_on_left_click",
      "plugin:tray|set_temp_dir_path",
      "plugin:tray|set_title",
      "plugin:tray|set_tooltip",
      "plugin:tray|set_visible",
      "plugin:updater|check",
      "plugin:updater|download",
      "plugin:updater|download_and_install",
      "plugin:updater|install",
      "plugin:webview|get_all_webviews",
      "plugin:webview|internal_toggle_devtools",
      "plugin:webview|webview_position",
      "plugin:webview|webview_size",
      "plugin:window|available_monitors",
      "plugin:window|current_monitor",
      "plugin:window|cursor_position",
      "plugin:window|get_all_windows",
      "plugin:window|inner_position",
      "plugin:window|inner_size",
      "plugin:window|internal_toggle_maximize",
      "plugin:window|is_closable",
      "plugin:window|is_decorated",
      "plugin:window|is_enabled",
      "plugin:window|is_focused",
      "plugin:window|is_fullscreen",
      "plugin:window|is_maximizable",
      "plugin:window|is_maximized",
      "plugin:window|is_minimizable",
      "plugin:window|is_minimized",
      "plugin:window|is_resizable",
      "plugin:window|is_visible",
      "plugin:window|monitor_from_point",
      "plugin:window|outer_position",
      "plugin:window|outer_size",
      "plugin:window|primary_monitor",
      "plugin:window|scale_factor",
      "plugin:window|theme",
      "plugin:window|title",
  };
  // Built as a std::set for the same reason: both ranges given to set_difference must be sorted.
  std::set<std::string> compiled;
  for (const auto& [name, grants] : build_permission_set().allowed_commands) compiled.insert(name);
  std::vector<std::string> missing;
  std::vector<std::string> extra;
  // missing holds the listed names that are not granted; extra, the line after, holds granted
  // names that are not listed, so a failure names the exact commands.
  std::ranges::set_difference(expected, compiled, std::back_inserter(missing));
  std::ranges::set_difference(compiled, expected, std::back_inserter(extra));
  // Checks the written list itself, so a duplicated or dropped line in it cannot let the
  // comparison pass.
  EXPECT_EQ(expected.size(), 99u);
  EXPECT_TRUE(missing.empty()) << "not granted: " << testing::PrintToString(missing);
  EXPECT_TRUE(extra.empty()) << "granted beyond the list: " << testing::PrintToString(extra);
}

// Nothing is denied and no command has its own scope; the only scope is the opener's global one,
// with four URL patterns.
TEST(PermissionSet, HoldsOnlyTheOpenersGlobalScope) {
  const acl::PermissionSet compiled = build_permission_set();
  EXPECT_TRUE(compiled.denied_commands.empty());
  EXPECT_TRUE(compiled.command_scopes.empty());
  // ASSERT stops the test here so that at("opener") is never reached when the map has the wrong
  // size.
  ASSERT_EQ(compiled.global_scope.size(), 1u);
  // Vector equality depends on order, so the patterns must come in exactly this order.
  EXPECT_EQ(compiled.global_scope.at("opener").allow,
            (std::vector<Json>{
                Json::object({{"url", "mailto:*"}}), Json::object({{"url", "tel:*"}}),
                Json::object({{"url", "http://*"}}), Json::object({{"url", "https://*"}})}));
  EXPECT_TRUE(compiled.global_scope.at("opener").deny.empty());
}

// Every grant is local, for the window "main" only, with no webviews and no scope id; 103 is the
// 99 commands plus one extra grant for each of the four commands that hold two.
TEST(PermissionSet, HoldsOneHundredThreeLocalGrantsForMain) {
  const acl::PermissionSet compiled = build_permission_set();
  std::size_t total = 0;
  std::set<std::string> doubled;
  for (const auto& [name, grants] : compiled.allowed_commands) {
    total += grants.size();
    // Only commands that hold exactly two grants are collected; the EXPECT_LE after it fails any
    // command that holds more.
    if (grants.size() == 2) doubled.insert(name);
    EXPECT_LE(grants.size(), 2u) << name;
    for (const acl::CommandGrant& grant : grants) {
      EXPECT_TRUE(grant.context.is_local()) << name;
      // ASSERT keeps front() from running on an empty windows list.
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

// These must be absent from the keys of allowed_commands, whatever grants they might hold.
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
