/*
 * Checks the manifests that build_permission_manifests generates: their keys and totals, each
 * command's allow and deny pair, the two widened file-system permissions, the file-system scope
 * permissions and groups, the default groups, and the two global scope schemas. It also checks
 * that no manifest is built for the host's own commands. The manifests are built once and shared
 * by every test through a function-local static, and kebab turns a command name into the form used
 * in permission ids.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "context/permissions/permissions.hpp"

namespace tv::context {
namespace {

using acl::Manifest;
using acl::Manifests;
using shell::Json;

// Initialized on first use, once per process, so every test reads the same manifests.
const Manifests& manifests() {
  static const Manifests built = build_permission_manifests();
  return built;
}

const Manifest& manifest(const std::string& key) { return manifests().at(key); }

// For example, read_text_file_lines becomes read-text-file-lines, as in
// allow-read-text-file-lines.
std::string kebab(std::string command) {
  std::replace(command.begin(), command.end(), '_', '-');
  return command;
}

// The expected keys are in byte order, so the comparison also checks the order in which manifests
// are iterated. Fifteen defaults means every manifest has a default group, and all 151 groups
// belong to fs.
TEST(PermissionManifests, HoldTheFifteenManifestsWithTheirTotals) {
  const std::vector<std::string> keys = {
      "core",           "core:app",  "core:event",   "core:image",  "core:menu", "core:path",
      "core:resources", "core:tray", "core:webview", "core:window", "dialog",    "fs",
      "opener",         "process",   "updater"};
  std::vector<std::string> actual;
  std::size_t permissions = 0, defaults = 0, groups = 0;
  for (const auto& [key, m] : manifests()) {
    actual.push_back(key);
    permissions += m.permissions.size();
    defaults += m.default_group ? 1 : 0;
    groups += m.groups.size();
    if (key != "fs") {
      EXPECT_TRUE(m.groups.empty()) << key;
    }
  }
  EXPECT_EQ(actual, keys);
  EXPECT_EQ(permissions, 461u);
  EXPECT_EQ(defaults, 15u);
  EXPECT_EQ(groups, 151u);
  EXPECT_EQ(manifest("fs").groups.size(), 151u);
}

TEST(PermissionManifests, CountPermissionsAndCommandsPerManifest) {
  struct Row {
    const char* key;
    std::size_t permissions;
    std::size_t commands;
  };
  // Outside fs, each manifest holds exactly two permissions per command, e.g. core:window has 146
  // = 2 × 73; opener's seventh is allow-default-urls. fs holds 136 for 25 commands, 86 beyond its
  // pairs, 75 of them the scope permissions counted below. The per-row permissions add up to the
  // 461 of the first test.
  const Row rows[] = {
      {"core", 0, 0},           {"core:app", 14, 7},   {"core:event", 8, 4},
      {"core:image", 10, 5},    {"core:menu", 44, 22}, {"core:path", 16, 8},
      {"core:resources", 2, 1}, {"core:tray", 22, 11}, {"core:webview", 34, 17},
      {"core:window", 146, 73}, {"dialog", 10, 5},     {"fs", 136, 25},
      {"opener", 7, 3},         {"process", 4, 2},     {"updater", 8, 4},
  };
  std::size_t commands = 0;
  for (const auto& row : rows) {
    EXPECT_EQ(manifest(row.key).permissions.size(), row.permissions) << row.key;
    EXPECT_EQ(manifest(row.key).commands.size(), row.commands) << row.key;
    commands += row.commands;
  }
  EXPECT_EQ(commands, 187u);
}

// For every command, both allow-<kebab> and deny-<kebab> must exist with the fixed description
// templates. An allow entry allows only its own command, denies none and carries no scope, except
// two widened fs entries whose lists are checked in the next test. A deny entry denies only its
// command. One pair per command gives 187.
TEST(PermissionManifests, GiveEveryCommandItsAllowAndDenyPair) {
  std::size_t pairs = 0;
  for (const auto& [key, m] : manifests()) {
    for (const std::string& command : m.commands) {
      const auto allow = m.permissions.find("allow-" + kebab(command));
      const auto deny = m.permissions.find("deny-" + kebab(command));
      ASSERT_NE(allow, m.permissions.end()) << key << " " << command;
      ASSERT_NE(deny, m.permissions.end()) << key << " " << command;
      ++pairs;

      EXPECT_EQ(allow->second.identifier, allow->first);
      EXPECT_EQ(allow->second.description,
                "Enables the " + command + " command without any pre-configured scope.");
      EXPECT_TRUE(allow->second.commands_deny.empty());
      EXPECT_FALSE(allow->second.scope_allow.has_value());
      EXPECT_FALSE(allow->second.scope_deny.has_value());
      const bool wider =
          (key == "fs" && (command == "read_text_file_lines" || command == "write_file"));
      if (!wider) {
        EXPECT_EQ(allow->second.commands_allow, std::vector<std::string>{command});
      }

      EXPECT_EQ(deny->second.description,
                "Denies the " + command + " command without any pre-configured scope.");
      EXPECT_TRUE(deny->second.commands_allow.empty());
      EXPECT_EQ(deny->second.commands_deny, std::vector<std::string>{command});
      EXPECT_FALSE(deny->second.scope_allow.has_value());
    }
  }
  EXPECT_EQ(pairs, 187u);
  // Spot checks that multi-word command names keep their kebab-case ids.
  EXPECT_TRUE(manifest("core:app").permissions.contains("allow-shell-version"));
  EXPECT_TRUE(manifest("core:app").permissions.contains("deny-shell-version"));
  EXPECT_TRUE(manifest("core:event").permissions.contains("allow-emit-to"));
}

// fs allow-read-text-file-lines also allows the follow-up next command, and allow-write-file also
// allows open and write, while both keep the one-command description. allow-write-text-file is not
// widened.
TEST(PermissionManifests, WidenTwoGeneratedFileSystemPermissions) {
  const auto& fs = manifest("fs").permissions;
  EXPECT_EQ(fs.at("allow-read-text-file-lines").commands_allow,
            (std::vector<std::string>{"read_text_file_lines", "read_text_file_lines_next"}));
  EXPECT_EQ(fs.at("allow-write-file").commands_allow,
            (std::vector<std::string>{"write_file", "open", "write"}));
  EXPECT_EQ(fs.at("allow-write-file").description,
            "Enables the write_file command without any pre-configured scope.");
  EXPECT_EQ(fs.at("allow-write-text-file").commands_allow,
            std::vector<std::string>{"write_text_file"});
}

TEST(PermissionManifests, BuildTheFileSystemScopeFamilies) {
  const auto& fs = manifest("fs");
  const auto paths = [&](const char* id) {
    std::vector<std::string> out;
    for (const Json& entry : fs.permissions.at(id).scope_allow.value()) {
      out.push_back(entry.at("path").get<std::string>());
    }
    return out;
  };
  EXPECT_EQ(paths("scope-appcache"), (std::vector<std::string>{"$APPCACHE", "$APPCACHE/*"}));
  EXPECT_EQ(paths("scope-appcache-index"), (std::vector<std::string>{"$APPCACHE"}));
  EXPECT_EQ(paths("scope-appcache-recursive"),
            (std::vector<std::string>{"$APPCACHE", "$APPCACHE/**"}));
  EXPECT_EQ(paths("scope-app"),
            (std::vector<std::string>{"$APPCONFIG", "$APPCONFIG/*", "$APPDATA", "$APPDATA/*",
                                      "$APPLOCALDATA", "$APPLOCALDATA/*", "$APPCACHE",
                                      "$APPCACHE/*", "$APPLOG", "$APPLOG/*"}));
  EXPECT_EQ(paths("scope-app-index"),
            (std::vector<std::string>{"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE",
                                      "$APPLOG"}));
  EXPECT_EQ(paths("scope-app-recursive").size(), 10u);
  EXPECT_EQ(paths("scope-home-recursive"), (std::vector<std::string>{"$HOME", "$HOME/**"}));

  EXPECT_EQ(fs.permissions.at("scope-appcache-index").description,
            "This scope permits to list all files and folders in the `$APPCACHE`folder.");
  EXPECT_EQ(fs.permissions.at("scope-app-index").description,
            "This scope permits to list all files and folders in the application directories.");
  EXPECT_EQ(fs.permissions.at("scope-app-recursive").description,
            "This scope permits recursive access to the complete application folders, including "
            "sub directories and files.");
  EXPECT_EQ(fs.groups.at("allow-app-read").description,
            "This allows non-recursive read access to the application folders.");
  EXPECT_EQ(fs.groups.at("allow-appcache-write-recursive").description,
            "This allows full recursive write access to the complete `$APPCACHE` folder, files "
            "and subdirectories.");
  // Groups pair an access permission with a scope permission, e.g. read-meta with the cache
  // folder's index scope; deny-default gathers two deny permissions.
  EXPECT_EQ(fs.groups.at("allow-appcache-meta").permissions,
            (std::vector<std::string>{"read-meta", "scope-appcache-index"}));
  EXPECT_EQ(fs.groups.at("allow-download-read-recursive").permissions,
            (std::vector<std::string>{"read-all", "scope-download-recursive"}));
  EXPECT_EQ(fs.groups.at("deny-default").permissions,
            (std::vector<std::string>{"deny-webview-data-linux", "deny-webview-data-windows"}));

  // Every permission with scope entries must be a scope- permission with no commands and no deny
  // scope; there are 75 of them.
  std::size_t scope_permissions = 0;
  for (const auto& [id, permission] : fs.permissions) {
    if (!permission.scope_allow) continue;
    ++scope_permissions;
    EXPECT_TRUE(id.starts_with("scope-")) << id;
    EXPECT_TRUE(permission.commands_allow.empty()) << id;
    EXPECT_FALSE(permission.scope_deny.has_value()) << id;
  }
  EXPECT_EQ(scope_permissions, 75u);
  EXPECT_FALSE(fs.permissions.contains("scope-app-app"));
}

// The core default group names the nine core sub-manifests' defaults as key:default, in this fixed
// order rather than alphabetically. Elsewhere the members are ids within the same manifest.
TEST(PermissionManifests, ListDefaultMembersInTheirOrder) {
  EXPECT_EQ(manifest("core").default_group->permissions,
            (std::vector<std::string>{
                "core:path:default", "core:event:default", "core:window:default",
                "core:webview:default", "core:app:default", "core:image:default",
                "core:resources:default", "core:menu:default", "core:tray:default"}));
  EXPECT_EQ(manifest("core:app").default_group->permissions,
            (std::vector<std::string>{"allow-version", "allow-name", "allow-shell-version"}));
  EXPECT_EQ(manifest("core:path").default_group->permissions.front(), "allow-resolve-directory");
  EXPECT_EQ(manifest("core:window").default_group->permissions.size(), 25u);
  EXPECT_EQ(manifest("core:window").default_group->permissions.back(),
            "allow-internal-toggle-maximize");
  EXPECT_EQ(manifest("fs").default_group->permissions,
            (std::vector<std::string>{"create-app-specific-dirs",
                                      "read-app-specific-dirs-recursive", "deny-default"}));
  EXPECT_EQ(manifest("opener").default_group->permissions,
            (std::vector<std::string>{"allow-open-url", "allow-reveal-item-in-dir",
                                      "allow-default-urls"}));

  // Only the length, 250, and the opening words of the core description are checked.
  const std::string& core_text = manifest("core").default_group->description;
  EXPECT_EQ(core_text.size(), 250u);
  EXPECT_TRUE(core_text.starts_with("Default core plugins set which includes:"));
  // Every default group is named default, and each core: sub-manifest shares the generic
  // description.
  for (const auto& [key, m] : manifests()) {
    EXPECT_EQ(m.default_group->identifier, "default");
    if (key.starts_with("core:")) {
      EXPECT_EQ(m.default_group->description, "Default permissions for the plugin.") << key;
    }
  }
}

// Only fs and opener carry a global scope schema. Selected fields are checked: the variables named
// in the fs path description and the opener's Application variants.
TEST(PermissionManifests, DescribeTheTwoGlobalScopes) {
  for (const auto& [key, m] : manifests()) {
    EXPECT_EQ(m.global_scope_schema.has_value(), key == "fs" || key == "opener") << key;
  }
  const Json& fs = *manifest("fs").global_scope_schema;
  EXPECT_EQ(fs.at("$schema"), "http://json-schema.org/draft-07/schema#");
  EXPECT_EQ(fs.at("title"), "FsScopeEntry");
  EXPECT_EQ(fs.at("description"), "FS scope entry.");
  EXPECT_EQ(fs.at("anyOf").at(0).at("type"), "string");
  EXPECT_EQ(fs.at("anyOf").at(1).at("required"), Json::array({"path"}));
  const std::string path_text = fs.at("anyOf").at(1).at("properties").at("path").at("description");
  for (const char* variable : {"`$AUDIO`", "`$APP`", "`$APPLOG`", "`$RESOURCE`"}) {
    EXPECT_NE(path_text.find(variable), std::string::npos) << variable;
  }

  const Json& opener = *manifest("opener").global_scope_schema;
  EXPECT_EQ(opener.at("title"), "OpenerScopeEntry");
  EXPECT_EQ(opener.at("description"), "Opener scope entry.");
  EXPECT_EQ(opener.at("anyOf").at(0).at("required"), Json::array({"url"}));
  EXPECT_EQ(opener.at("anyOf").at(1).at("required"), Json::array({"path"}));
  const Json& application = opener.at("definitions").at("Application").at("anyOf");
  EXPECT_EQ(application.at(0).at("type"), "null");
  EXPECT_EQ(application.at(0).at("description"), "Open in default application.");
  EXPECT_EQ(application.at(1).at("description"), "If true, allow open with any application.");
  EXPECT_EQ(application.at(2).at("description"), "Allow specific application to open with.");

  // allow-default-urls allows no command and only adds four URL entries to the opener's scope, in
  // the order mailto, tel, http, https.
  const auto& urls = manifest("opener").permissions.at("allow-default-urls");
  EXPECT_TRUE(urls.commands_allow.empty());
  EXPECT_EQ(*urls.scope_allow,
            (std::vector<Json>{
                Json::object({{"url", "mailto:*"}}), Json::object({{"url", "tel:*"}}),
                Json::object({{"url", "http://*"}}), Json::object({{"url", "https://*"}})}));
}

// Neither the manifests nor the authority built by build_access_authority hold an entry under
// kAppManifestKey.
TEST(PermissionManifests, HoldNoManifestForTheHostsOwnCommands) {
  EXPECT_FALSE(manifests().contains(acl::kAppManifestKey));
  EXPECT_FALSE(build_access_authority()->has_app_manifest());
}

}  // namespace
}  // namespace tv::context
