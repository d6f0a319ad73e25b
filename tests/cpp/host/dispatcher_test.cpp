/*
 * Drives CommandDispatcher with one test command set, a router and an authority that lets in only
 * local callers, and checks that each call gets exactly one answer. Names of the form
 * plugin:set|command go to the named set after the access check, and other names go to the router
 * without that check. An unknown name, a refused name and a handler that throws each become an
 * error answer, and the wording of each is pinned here.
 */
#include "shell/core/dispatcher.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/cpp/fakes/fake_app.hpp"
#include "tests/cpp/fakes/recorded_call.hpp"

#ifndef _WIN32
#include "src/run.hpp"
#endif

namespace {

using namespace tv::shell;
using tv::test::RecordedCall;

// The host's router comes with its start-up, which needs the GTK command sets; the Windows build
// has neither, so there the dispatcher gets a router that declines everything.
#ifdef _WIN32
constexpr bool kHostRouter = false;
// Declining everything means every non-plugin command falls through to the not-found answer.
bool route(Call) { return false; }
#else
constexpr bool kHostRouter = true;
bool route(Call call) { return tv::call_router_once(std::move(call)); }
#endif

class AllowAll final : public AccessAuthority {
 public:
  // Decides by origin alone and ignores the command name: local callers pass and remote ones are
  // refused.
  bool allows(std::string_view, const Caller& caller) const override {
    return caller.origin.is_local();
  }
  Scope global_scope(std::string_view) const override { return {}; }
  bool checks_host_commands() const override { return false; }
};

class EchoSet final : public CommandSet {
 public:
  std::string name() const override { return "echo"; }
  // Returns true once it has answered; false tells the dispatcher that this set has no such
  // command.
  bool handle(Call& call, AppHandle&) override {
    if (call.command_name() == "say") {
      call.responder.resolve(call.arguments.json);
      return true;
    }
    // The exception's message is expected to become the text of the error answer.
    if (call.command_name() == "throw") throw std::runtime_error("the echo broke");
    return false;
  }
};

struct DispatchFixture : ::testing::Test {
  AllowAll authority;
  tv::test::FakeApp app;
  // The set list is built by an immediately invoked lambda so the dispatcher can take the
  // unique_ptrs while it is being constructed.
  CommandDispatcher dispatcher{[] {
                                 std::vector<std::unique_ptr<CommandSet>> sets;
                                 sets.push_back(std::make_unique<EchoSet>());
                                 return sets;
                               }(),
                               route, authority};

  // RecordedCall runs handed tasks at once, so the answer is already recorded when dispatch
  // returns. An empty list gives a default Answer, so a missing answer fails the comparisons
  // instead of crashing.
  Answer run(const std::string& command, Json args = Json::object(), bool local = true) {
    RecordedCall c(command, std::move(args));
    if (!local) c.call.caller.origin = Origin{Origin::Kind::remote, "https://example.com/"};
    const auto answers = c.answers;
    dispatcher.dispatch(std::move(c.call), app);
    EXPECT_EQ(answers->size(), 1u) << command;
    return answers->empty() ? Answer{} : answers->front();
  }
};

struct HostRouterFixture : DispatchFixture {
  void SetUp() override {
    if (!kHostRouter) GTEST_SKIP() << "this build has no host router (it comes with the GTK sets)";
  }
};

TEST_F(DispatchFixture, RoutesToSets) {
  EXPECT_EQ(run("plugin:echo|say", Json{{"x", 1}}).value, (Json{{"x", 1}}));
}

TEST_F(HostRouterFixture, RoutesTheRestToTheRouter) {
  EXPECT_EQ(run("greet", Json{{"name", "a"}}).value,
            "Hello, a! You've been greeted from the Tolvane Ventrel host.");
}

// Names must match exactly: a capitalised name, a trailing space, an unknown command in a known
// set and an unknown set all get the same not-found text.
TEST_F(DispatchFixture, RejectsWhatNobodyHandlesWithNotFound) {
  for (const char* name :
       {"Greet", "greet ", "nothing", "plugin:echo|shout", "plugin:nosuchset|x"}) {
    const Answer a = run(name);
    EXPECT_EQ(a.kind, Answer::Kind::error);
    EXPECT_EQ(a.value, std::string("Command ") + name + " not found");
  }
}

// A remote caller is refused with the ACL message even though the echo set could answer, so the
// access check comes before the handler.
TEST_F(DispatchFixture, ChecksPluginNamesBeforeLookingForTheSet) {
  const Answer a = run("plugin:echo|say", Json::object(), false);
  EXPECT_EQ(a.value, "Command plugin:echo|say not allowed by ACL");
}

// The same remote origin that is refused for plugin commands gets a json answer here.
TEST_F(HostRouterFixture, LeavesTheRoutersOwnCommandsUnchecked) {
  EXPECT_EQ(run("greet", Json{{"name", "r"}}, false).kind, Answer::Kind::json);
}

TEST_F(DispatchFixture, TurnsAThrowingHandlerIntoARejection) {
  const Answer a = run("plugin:echo|throw");
  EXPECT_EQ(a.kind, Answer::Kind::error);
  EXPECT_EQ(a.value, "the echo broke");
}

}  // namespace
