#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/acl/access_check.hpp"
#include "shell/acl/grant_resolution.hpp"

namespace tv::acl {
namespace {

using shell::Json;

GlobPattern glob(const char* text) { return *GlobPattern::compile(text); }

shell::Caller caller(std::string window, std::string webview = "wv", shell::Origin origin = {}) {
  return shell::Caller{std::move(origin), std::move(window), std::move(webview)};
}

// A small "notes" set: a scoped read permission, a deny pair and nested groups, one of them
// naming itself.
Manifests notes_manifests() {
  Manifest notes;
  notes.commands = {"read", "write", "erase"};
  notes.permissions["allow-read"] = {"allow-read", {}, {"read"}, {}, std::nullopt, std::nullopt};
  notes.permissions["allow-write"] = {"allow-write", {}, {"write"}, {}, std::nullopt, std::nullopt};
  notes.permissions["allow-erase"] = {"allow-erase", {}, {"erase"}, {}, std::nullopt, std::nullopt};
  notes.permissions["deny-erase"] = {"deny-erase", {}, {}, {"erase"}, std::nullopt, std::nullopt};
  notes.permissions["read-home"] = {"read-home",
                                    {},
                                    {"read"},
                                    {},
                                    std::vector<Json>{Json::object({{"path", "$HOME/*"}})},
                                    std::vector<Json>{Json::object({{"path", "$HOME/.ssh"}})}};
  notes.permissions["scope-docs"] = {
      "scope-docs", {}, {}, {}, std::vector<Json>{Json::object({{"path", "$DOCUMENT/**"}})},
      std::nullopt};
  notes.groups["editing"] = {"editing", "", {"allow-write", "allow-erase", "editing"}};
  notes.groups["locked"] = {"locked", "", {"editing", "deny-erase"}};
  notes.default_group = PermissionGroup{"default", "", {"allow-read", "scope-docs"}};
  Manifests manifests;
  manifests.emplace("notes", std::move(notes));
  return manifests;
}

Authority authority_for(const std::vector<std::string>& identifiers, const GrantTarget& target) {
  Manifests manifests = notes_manifests();
  auto resolved = resolve_grants(manifests, identifiers, target);
  EXPECT_TRUE(resolved.set) << resolved.error;
  return Authority(std::move(manifests), std::move(*resolved.set));
}

TEST(AccessAuthority, DeniedCommandsWinOverTheirGrants) {
  const GrantTarget target{ExecutionContext::local(), {glob("main")}, {}};
  const Authority authority = authority_for({"notes:locked"}, target);
  EXPECT_TRUE(authority.allows("plugin:notes|write", caller("main")));
  EXPECT_FALSE(authority.allows("plugin:notes|erase", caller("main")));
  EXPECT_TRUE(authority.permission_set().allowed_commands.contains("plugin:notes|erase"));
}

TEST(AccessAuthority, MatchesOriginsWindowsAndWebViews) {
  const GrantTarget remote_target{
      ExecutionContext::remote(glob("https://notes.example/*")), {glob("main")}, {glob("panel-*")}};
  const Authority authority = authority_for({"notes:default"}, remote_target);
  const shell::Origin notes_site{shell::Origin::Kind::remote, "https://notes.example/app"};
  const shell::Origin other_site{shell::Origin::Kind::remote, "https://evil.example/"};
  struct Case {
    shell::Caller who;
    bool allowed;
  };
  const Case cases[] = {
      {caller("main", "wv", notes_site), true},
      {caller("other", "panel-left", notes_site), true},  // a web-view pattern is enough
      {caller("other", "wv", notes_site), false},
      {caller("main", "wv", other_site), false},
      {caller("main", "wv", shell::Origin{}), false},  // a remote grant never serves local pages
  };
  for (const auto& c : cases) {
    EXPECT_EQ(authority.allows("plugin:notes|read", c.who), c.allowed)
        << c.who.window_label << " " << c.who.webview_label << " " << c.who.origin.url;
  }
}

TEST(AccessAuthority, KeepsCommandScopesWithTheirGrantsAndScopeOnlyPermissionsGlobal) {
  const GrantTarget target{ExecutionContext::local(), {glob("main")}, {}};
  const Authority authority = authority_for({"notes:default", "notes:read-home"}, target);

  EXPECT_EQ(authority.global_scope("notes").allow,
            std::vector<Json>{Json::object({{"path", "$DOCUMENT/**"}})});
  const auto grants = authority.check_call("plugin:notes|read", caller("main"));
  ASSERT_TRUE(grants);
  ASSERT_EQ(grants->size(), 2u);  // one from the default, one scoped from "read-home"
  const shell::Scope scope = authority.scope_of_call("notes", *grants);
  EXPECT_EQ(scope.allow, (std::vector<Json>{Json::object({{"path", "$DOCUMENT/**"}}),
                                            Json::object({{"path", "$HOME/*"}})}));
  EXPECT_EQ(scope.deny, std::vector<Json>{Json::object({{"path", "$HOME/.ssh"}})});
}

TEST(AccessAuthority, ReportsIdentifiersThatNameNothing) {
  const GrantTarget target{ExecutionContext::local(), {glob("main")}, {}};
  const Manifests manifests = notes_manifests();
  for (const char* identifier : {"notes:allow-fly", "birds:default", "default"}) {
    const auto resolved = resolve_grants(manifests, {identifier}, target);
    EXPECT_FALSE(resolved.set) << identifier;
    EXPECT_NE(resolved.error.find(identifier), std::string::npos) << resolved.error;
  }
  EXPECT_TRUE(expand_permission(manifests, "notes:editing"));  // names itself; still finite
}

}  // namespace
}  // namespace tv::acl
