#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "context/permissions/permissions.hpp"

namespace tv::context {
namespace {

using shell::Json;

// The compiled-in set is what the build resolved from the grant list; these are the counts and
// names it must come to.
TEST(PermissionSet, GrantsTheNinetyNineCommandsSetBySet) {
  const acl::PermissionSet compiled = build_permission_set();
  std::map<std::string, std::size_t> per_set;
  for (const auto& [name, grants] : compiled.allowed_commands) {
    ASSERT_TRUE(name.starts_with("plugin:")) << name;
    const auto bar = name.find('|');
    ASSERT_NE(bar, std::string::npos) << name;
    ++per_set[name.substr(7, bar - 7)];
  }
  EXPECT_EQ(compiled.allowed_commands.size(), 99u);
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
  for (const char* name :
       {"plugin:app|name", "plugin:app|version", "plugin:app|shell_version", "plugin:dialog|save",
        "plugin:dialog|open", "plugin:fs|open", "plugin:fs|write", "plugin:fs|write_file",
        "plugin:fs|write_text_file", "plugin:opener|open_url", "plugin:opener|reveal_item_in_dir",
        "plugin:process|restart", "plugin:updater|download_and_install",
        "plugin:menu|set_as_windows_menu_for_nsapp", "plugin:path|resolve_directory",
        "plugin:tray|set_show_menu_on_left_click", "plugin:webview|internal_toggle_devtools",
        "plugin:window|internal_toggle_maximize", "plugin:window|title"}) {
    EXPECT_TRUE(compiled.allowed_commands.contains(name)) << name;
  }
}

TEST(PermissionSet, HoldsOnlyTheOpenersGlobalScope) {
  const acl::PermissionSet compiled = build_permission_set();
  EXPECT_TRUE(compiled.denied_commands.empty());
  EXPECT_TRUE(compiled.command_scopes.empty());
  ASSERT_EQ(compiled.global_scope.size(), 1u);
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
