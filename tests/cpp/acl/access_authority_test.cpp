/*
 * Tests Authority against small permission sets written out by hand. A denial beats a grant of the
 * same command, grants match by origin, window label and web-view label, and each grant's scope id
 * points into the set's command scopes. The helpers build glob patterns, callers and local grants
 * for the window `main`. A Caller with a default Origin stands for a local page. allows gives a
 * yes or no, while check_call returns the matching grants in their listed order, or nothing when
 * the command is denied or no grant matches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/acl/access_check.hpp"

namespace tv::acl {
namespace {

using shell::Json;

// Dereferences the compiled pattern, so it is only for patterns known to compile.
GlobPattern glob(const char* text) { return *GlobPattern::compile(text); }

// The web view defaults to "wv" and the origin to a default Origin, which these tests treat as a
// local page.
shell::Caller caller(std::string window, std::string webview = "wv", shell::Origin origin = {}) {
  return shell::Caller{std::move(origin), std::move(window), std::move(webview)};
}

// The grant's fields are a local execution context, the window pattern `main`, no web-view
// patterns and an optional scope id into command_scopes.
CommandGrant local_grant_for_main(std::optional<std::uint64_t> scope_id = std::nullopt) {
  return CommandGrant{ExecutionContext::local(), {glob("main")}, {}, scope_id};
}

// A small "notes" set, its grants written out as the build would resolve them.
Authority authority_for(PermissionSet set) { return Authority({}, std::move(set)); }

// erase is both granted and denied. The denial wins when checking, yet the grant stays in the
// stored permission set, so denials are applied at check time and do not remove grants.
TEST(AccessAuthority, DeniedCommandsWinOverTheirGrants) {
  PermissionSet set;
  set.allowed_commands["plugin:notes|write"] = {local_grant_for_main()};
  set.allowed_commands["plugin:notes|erase"] = {local_grant_for_main()};
  set.denied_commands["plugin:notes|erase"] = {local_grant_for_main()};
  const Authority authority = authority_for(std::move(set));
  EXPECT_TRUE(authority.allows("plugin:notes|write", caller("main")));
  EXPECT_FALSE(authority.allows("plugin:notes|erase", caller("main")));
  EXPECT_FALSE(authority.check_call("plugin:notes|erase", caller("main")));
  EXPECT_TRUE(authority.permission_set().allowed_commands.contains("plugin:notes|erase"));
}

// One remote grant for pages under the notes site, for window `main` or web views `panel-*`. A
// caller passes when its origin matches the URL pattern and either its window or its web view
// matches.
TEST(AccessAuthority, MatchesOriginsWindowsAndWebViews) {
  PermissionSet set;
  set.allowed_commands["plugin:notes|read"] = {
      CommandGrant{ExecutionContext::remote(glob("https://notes.example/*")),
                   {glob("main")},
                   {glob("panel-*")},
                   std::nullopt}};
  const Authority authority = authority_for(std::move(set));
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

// Of the two grants for read, only the second carries scope id 1, and its allow and deny entries
// are found through command_scopes. The global scope is kept per key, and an unknown key yields an
// empty scope.
TEST(AccessAuthority, KeepsEachGrantsCommandScopeBesideTheSetsGlobalScope) {
  PermissionSet set;
  // One grant from the set's default, one scoped from a permission that reads the home folder.
  set.allowed_commands["plugin:notes|read"] = {local_grant_for_main(), local_grant_for_main(1)};
  set.command_scopes[1] =
      Scope{{Json::object({{"path", "$HOME/*"}})}, {Json::object({{"path", "$HOME/.ssh"}})}};
  set.global_scope["notes"] = Scope{{Json::object({{"path", "$DOCUMENT/**"}})}, {}};
  const Authority authority = authority_for(std::move(set));

  EXPECT_EQ(authority.global_scope("notes").allow,
            std::vector<Json>{Json::object({{"path", "$DOCUMENT/**"}})});
  EXPECT_TRUE(authority.global_scope("other").allow.empty());
  // Both grants come back, in the order they were listed.
  const auto grants = authority.check_call("plugin:notes|read", caller("main"));
  ASSERT_TRUE(grants);
  ASSERT_EQ(grants->size(), 2u);
  EXPECT_FALSE((*grants)[0]->scope_id);
  ASSERT_TRUE((*grants)[1]->scope_id);
  const Scope& home = authority.permission_set().command_scopes.at(*(*grants)[1]->scope_id);
  EXPECT_EQ(home.allow, std::vector<Json>{Json::object({{"path", "$HOME/*"}})});
  EXPECT_EQ(home.deny, std::vector<Json>{Json::object({{"path", "$HOME/.ssh"}})});
  // Neither grant names window `other`, so check_call finds nothing.
  EXPECT_FALSE(authority.check_call("plugin:notes|read", caller("other")));
}

}  // namespace
}  // namespace tv::acl
