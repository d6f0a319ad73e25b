/*
 * Runs the authority built by context::build_access_authority through dispatch_call and
 * decide_dispatch, with fake command sets and a fake router in place of the shell's. The main
 * table shows the order of decisions. Names with the "plugin:" prefix are checked against the ACL
 * first and refused as "not allowed by ACL". Granted ones then go to a set, and a set that lacks
 * the command yields "not found". Names without the prefix go to the router unchecked, and the
 * channel set skips the check. Further tests count refusals over every manifest command, compare a
 * doubly granted command with a singly granted one, split command names and probe the opener's URL
 * scope.
 */
#include "shell/core/dispatch_rule.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "context/permissions/permissions.hpp"
#include "shell/sets/opener/url_scope.hpp"

namespace tv::acl {
namespace {

using shell::CommandSetCommand;
using shell::decide_dispatch;
using shell::dispatch_call;
using shell::kChannelCommandSet;

// Defaults to window and web view `main` on a local origin, the caller the generated grants allow.
shell::Caller caller(std::string window = "main", std::string webview = "main",
                     shell::Origin origin = {}) {
  return shell::Caller{std::move(origin), std::move(window), std::move(webview)};
}

shell::Origin remote(std::string url) {
  return shell::Origin{shell::Origin::Kind::remote, std::move(url)};
}

// Command sets and router standing in for the shell's: each knows a few commands and records
// what reached it.
struct FakeTargets {
  // `sets` holds the set names the fake knows, and the channel set is accepted beside them without
  // being listed. `implemented` holds "set|command" keys, and `ran` records what the last dispatch
  // ran.
  std::set<std::string> sets = {"process", "updater", "dialog", "fs", "opener", "app", "window"};
  std::set<std::string> implemented = {"process|exit",
                                       "process|restart",
                                       "dialog|save",
                                       "dialog|ask",
                                       "fs|read_file",
                                       "fs|write_file",
                                       "opener|open_url",
                                       "opener|open_path",
                                       "app|name",
                                       "window|title",
                                       std::string(kChannelCommandSet) + "|fetch"};
  std::set<std::string> router_commands = {"greet"};
  std::string ran;

  // `ran` is cleared first, so a row where nothing runs reads as empty. The set callback returns
  // false when the set is unknown or the command is not implemented, which dispatch_call reports
  // as not found. The router callback matches the full call name. The result is the rejection
  // text, or empty when the call ran.
  std::optional<std::string> dispatch(const shell::AccessAuthority& authority,
                                      const std::string& name, const shell::Caller& who) {
    ran.clear();
    return dispatch_call(
        authority, name, who,
        [&](const CommandSetCommand& target) {
          const std::string key = std::string(target.set) + "|" + std::string(target.command);
          const bool has_set =
              sets.contains(std::string(target.set)) || target.set == kChannelCommandSet;
          if (!has_set || !implemented.contains(key)) return false;
          ran = key;
          return true;
        },
        [&] {
          if (!router_commands.contains(name)) return false;
          ran = "router:" + name;
          return true;
        });
  }
};

class DispatchRule : public ::testing::Test {
 protected:
  // gtest builds a fresh fixture for each test, so each test gets a newly built authority and
  // clean fakes.
  std::unique_ptr<Authority> authority = context::build_access_authority();
  FakeTargets targets;
};

// The rows also show that window labels match exactly and case-sensitively, so `Main` and `main-2`
// are refused. A name without a pipe, such as plugin:dialog, is still checked and refused, while
// plugin without the colon goes to the router.
TEST_F(DispatchRule, AnswersEachCallAsTheTableSays) {
  struct Row {
    const char* name;
    shell::Caller who;
    const char* ran;    // what ran, "" for nothing
    const char* error;  // the rejection text, "" for none
  };
  const Row rows[] = {
      // Granted and implemented: runs.
      {"plugin:dialog|save", caller(), "dialog|save", ""},
      {"plugin:dialog|ask", caller(), "dialog|ask", ""},
      {"plugin:fs|write_file", caller(), "fs|write_file", ""},
      {"plugin:opener|open_url", caller(), "opener|open_url", ""},
      {"plugin:process|restart", caller(), "process|restart", ""},
      {"plugin:app|name", caller(), "app|name", ""},
      // Not granted: refused before any set is looked up, even when the set implements it.
      {"plugin:process|exit", caller(), "", "Command plugin:process|exit not allowed by ACL"},
      {"plugin:fs|read_file", caller(), "", "Command plugin:fs|read_file not allowed by ACL"},
      {"plugin:opener|open_path", caller(), "",
       "Command plugin:opener|open_path not allowed by ACL"},
      {"plugin:window|set_title", caller(), "",
       "Command plugin:window|set_title not allowed by ACL"},
      {"plugin:nosuchset|run", caller(), "", "Command plugin:nosuchset|run not allowed by ACL"},
      {"plugin:dialog", caller(), "", "Command plugin:dialog not allowed by ACL"},
      {"plugin:", caller(), "", "Command plugin: not allowed by ACL"},
      // Granted, but no set implements it.
      {"plugin:tray|new", caller(), "", "Command plugin:tray|new not found"},
      {"plugin:window|theme", caller(), "", "Command plugin:window|theme not found"},
      // Remote pages and other windows have no grant at all; the web-view label plays no part.
      {"plugin:dialog|save", caller("main", "main", remote("https://example.com/")), "",
       "Command plugin:dialog|save not allowed by ACL"},
      {"plugin:dialog|save", caller("settings"), "",
       "Command plugin:dialog|save not allowed by ACL"},
      {"plugin:dialog|save", caller("Main"), "", "Command plugin:dialog|save not allowed by ACL"},
      {"plugin:dialog|save", caller("main", "other"), "dialog|save", ""},
      {"plugin:app|name", caller("main-2", "main"), "",
       "Command plugin:app|name not allowed by ACL"},
      // The host's own commands go to the router unchecked, from anywhere.
      {"greet", caller(), "router:greet", ""},
      {"greet", caller("other", "other", remote("https://example.com/")), "router:greet", ""},
      {"hello", caller(), "", "Command hello not found"},
      {"plugin", caller(), "", "Command plugin not found"},
      // The channel command is never checked.
      {"plugin:__tv_channel__|fetch", caller(), "__tv_channel__|fetch", ""},
  };
  for (const Row& row : rows) {
    const auto error = targets.dispatch(*authority, row.name, row.who);
    EXPECT_EQ(error.value_or(""), row.error) << row.name << " from " << row.who.window_label;
    EXPECT_EQ(targets.ran, row.ran) << row.name << " from " << row.who.window_label;
  }
}

// Each manifest command is turned into its call name and compared with the allowed commands. For
// example, key core:window loses its five-character prefix, so command title becomes
// plugin:window|title. Every ungranted name must be refused with the ACL text. The 187 commands of
// all manifests, less the 99 granted, leave 88 refusals. The core manifest itself has no commands,
// which leaves fourteen sets.
TEST_F(DispatchRule, RefusesEveryUngrantedCommandOfTheFourteenSets) {
  std::size_t refused = 0;
  for (const auto& [key, manifest] : authority->manifests()) {
    // The built-in sets' manifests are filed as "core:<set>"; their commands are "plugin:<set>|".
    const std::string set = key.starts_with("core:") ? key.substr(5) : key;
    for (const std::string& command : manifest.commands) {
      const std::string name = "plugin:" + set + "|" + command;
      const bool granted = authority->permission_set().allowed_commands.contains(name);
      EXPECT_EQ(authority->allows(name, caller()), granted) << name;
      if (granted) continue;
      ++refused;
      EXPECT_EQ(decide_dispatch(*authority, name, caller()).error,
                "Command " + name + " not allowed by ACL");
    }
  }
  EXPECT_EQ(refused, 187u - 99u);
}

// dialog|ask is granted twice and confirm once, so check_call returns two grants and one. allows
// still answers the same for both, accepting only window `main` on a local page.
TEST_F(DispatchRule, TreatsADoubleGrantLikeASingleOne) {
  for (const char* name : {"plugin:dialog|ask", "plugin:dialog|confirm"}) {
    EXPECT_TRUE(authority->allows(name, caller())) << name;
    EXPECT_FALSE(authority->allows(name, caller("other"))) << name;
    EXPECT_FALSE(authority->allows(name, caller("main", "main", remote("tolvane://x/")))) << name;
  }
  EXPECT_EQ(authority->check_call("plugin:dialog|ask", caller())->size(), 2u);
  EXPECT_EQ(authority->check_call("plugin:dialog|confirm", caller())->size(), 1u);
}

// Names without the plugin prefix do not split. The split is at the first pipe, so everything
// after it, further pipes included, becomes the command.
TEST_F(DispatchRule, SplitsCommandSetCommands) {
  EXPECT_FALSE(shell::split_command_set_command("greet"));
  EXPECT_FALSE(shell::split_command_set_command("plugin"));
  const auto save = shell::split_command_set_command("plugin:dialog|save");
  ASSERT_TRUE(save);
  EXPECT_EQ(save->set, "dialog");
  EXPECT_EQ(save->command, "save");
  const auto nested = shell::split_command_set_command("plugin:a|b|c");
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->set, "a");
  EXPECT_EQ(nested->command, "b|c");
}

// The opener's global scope admits only http, https, mailto and tel URLs; other schemes and the
// empty string are refused. The fs and dialog sets have no global allow entries.
TEST_F(DispatchRule, OpenerScopeAdmitsOnlyItsFourSchemes) {
  const shell::Scope scope = authority->global_scope("opener");
  struct UrlCase {
    const char* url;
    bool admitted;
  };
  const UrlCase cases[] = {
      {"https://example.com/docs?q=1", true},
      {"http://127.0.0.1:8080/", true},
      {"mailto:someone@example.com", true},
      {"tel:+81312345678", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/", false},
      {"data:text/html,hi", false},
      {"tolvane://localhost/index.html", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(sets::scope_admits_url(scope, c.url), c.admitted) << c.url;

  EXPECT_TRUE(authority->global_scope("fs").allow.empty());
  EXPECT_TRUE(authority->global_scope("dialog").allow.empty());
  const auto grants = authority->check_call("plugin:opener|open_url", caller());
  ASSERT_TRUE(grants);
  EXPECT_FALSE(grants->front()->scope_id);  // the opener's URLs come from its global scope alone
}

}  // namespace
}  // namespace tv::acl
