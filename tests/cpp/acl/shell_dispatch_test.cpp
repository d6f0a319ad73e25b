// The compiled-in authority behind the shell's own dispatcher: the refusal comes before any
// command set sees the call.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "context/permissions/permissions.hpp"
#include "shell/core/dispatcher.hpp"
#include "tests/cpp/fakes/fake_app.hpp"

namespace tv::acl {
namespace {

using shell::Json;

// Answers every command it knows with its own name and records what reached it.
class RecordingSet final : public shell::CommandSet {
 public:
  RecordingSet(std::string name, std::set<std::string> commands, std::vector<std::string>& log)
      : name_(std::move(name)), commands_(std::move(commands)), log_(log) {}
  std::string name() const override { return name_; }
  // Logs every call before checking whether it knows it, so a call that reaches this set and is
  // turned down still shows up in the log.
  bool handle(shell::Call& call, shell::AppHandle&) override {
    log_.push_back(call.command);
    // The entries of commands_ are bare names such as "save", matched against call.command_name()
    // and not against the full "plugin:dialog|save".
    if (!commands_.contains(std::string(call.command_name()))) return false;
    call.responder.resolve(Json(call.command));
    return true;
  }

 private:
  std::string name_;
  std::set<std::string> commands_;
  // Points into Outcome::reached in call(), so all four sets and the router log into one list in
  // arrival order.
  std::vector<std::string>& log_;
};

struct Outcome {
  std::optional<shell::Answer> answer;
  std::vector<std::string> reached;  // calls any set or the router saw
};

class ShellDispatch : public ::testing::Test {
 protected:
  // Builds a fresh dispatcher with four recording sets and a router on every call, so no row sees
  // another row's log or answer.
  Outcome call(const std::string& command, std::string window = "main", shell::Origin origin = {}) {
    std::vector<std::unique_ptr<shell::CommandSet>> sets;
    Outcome outcome;
    sets.push_back(std::make_unique<RecordingSet>(
        "process", std::set<std::string>{"exit", "restart"}, outcome.reached));
    sets.push_back(std::make_unique<RecordingSet>(
        "fs", std::set<std::string>{"read_file", "write_file"}, outcome.reached));
    sets.push_back(std::make_unique<RecordingSet>(
        "opener", std::set<std::string>{"open_url", "open_path"}, outcome.reached));
    sets.push_back(
        std::make_unique<RecordingSet>("dialog", std::set<std::string>{"save"}, outcome.reached));
    // Takes the calls that no set handled; it answers "greet" only and returns false for anything
    // else.
    shell::CommandRouter router = [&outcome](shell::Call c) {
      outcome.reached.push_back(c.command);
      if (c.command != "greet") return false;
      c.responder.resolve(Json("Hello"));
      return true;
    };
    // The dispatcher checks calls against the real compiled authority, not the FakeAuthority that
    // allows everything.
    shell::CommandDispatcher dispatcher(std::move(sets), router, *authority_);
    test::FakeApp app;
    // Lending the same authority to the app means the sets see the compiled rules too.
    app.lent_authority = authority_.get();
    // The second callable runs posted tasks at once, so outcome.answer is already set when
    // dispatch returns.
    shell::Responder responder([&outcome](shell::Answer a) { outcome.answer = std::move(a); },
                               [](std::function<void()> f) { f(); });
    shell::Call c{command,
                  {},
                  shell::Caller{std::move(origin), std::move(window), "main"},
                  responder,
                  nullptr};
    dispatcher.dispatch(std::move(c), app);
    // Even when exit or restart is refused or caught by a recording set, these checks confirm the
    // app's own exit and restart were never called.
    EXPECT_FALSE(app.exit_code) << "exit reached the process";
    EXPECT_EQ(app.restarts, 0) << "restart reached the process";
    return outcome;
  }

  std::unique_ptr<Authority> authority_ = context::build_access_authority();
};

TEST_F(ShellDispatch, RefusesUngrantedCallsBeforeAnySetSeesThem) {
  struct Row {
    std::string command;
    std::string window;
    shell::Origin origin;
    bool resolved;
    std::string value;  // the answer, or the rejection text
    std::vector<std::string> reached;
  };
  // A default Origin is local and matches the pages the grants were built for; outside is remote.
  const shell::Origin local{};
  const shell::Origin outside{shell::Origin::Kind::remote, "https://example.com/"};
  // Ungranted commands and unknown sets are refused with nothing reached; write_file is refused
  // from a remote origin or from the window "other"; tray|new is granted but has no set, so it is
  // not found and reaches nothing; dialog|ask reaches the dialog set, which does not know it;
  // "greet" goes to the router even from "other" and outside.
  const std::vector<Row> rows = {
      {"plugin:dialog|save", "main", local, true, "plugin:dialog|save", {"plugin:dialog|save"}},
      {"plugin:process|restart",
       "main",
       local,
       true,
       "plugin:process|restart",
       {"plugin:process|restart"}},
      {"plugin:process|exit",
       "main",
       local,
       false,
       "Command plugin:process|exit not allowed by ACL",
       {}},
      {"plugin:fs|read_file",
       "main",
       local,
       false,
       "Command plugin:fs|read_file not allowed by ACL",
       {}},
      {"plugin:opener|open_path",
       "main",
       local,
       false,
       "Command plugin:opener|open_path not allowed by ACL",
       {}},
      {"plugin:nosuchset|run",
       "main",
       local,
       false,
       "Command plugin:nosuchset|run not allowed by ACL",
       {}},
      {"plugin:fs|write_file",
       "main",
       outside,
       false,
       "Command plugin:fs|write_file not allowed by ACL",
       {}},
      {"plugin:fs|write_file",
       "other",
       local,
       false,
       "Command plugin:fs|write_file not allowed by ACL",
       {}},
      {"plugin:tray|new", "main", local, false, "Command plugin:tray|new not found", {}},
      {"plugin:dialog|ask",
       "main",
       local,
       false,
       "Command plugin:dialog|ask not found",
       {"plugin:dialog|ask"}},
      {"greet", "other", outside, true, "Hello", {"greet"}},
      {"hello", "main", local, false, "Command hello not found", {"hello"}},
  };
  for (const Row& row : rows) {
    const Outcome outcome = call(row.command, row.window, row.origin);
    // Every row must get an answer, whether it resolves or is refused.
    ASSERT_TRUE(outcome.answer.has_value()) << row.command;
    const auto expected_kind =
        row.resolved ? shell::Answer::Kind::json : shell::Answer::Kind::error;
    EXPECT_EQ(outcome.answer->kind, expected_kind) << row.command << " from " << row.window;
    EXPECT_EQ(outcome.answer->value, Json(row.value)) << row.command << " from " << row.window;
    // An empty reached list proves that the refusal came before any set or the router saw the
    // call.
    EXPECT_EQ(outcome.reached, row.reached) << row.command << " from " << row.window;
  }
}

}  // namespace
}  // namespace tv::acl
