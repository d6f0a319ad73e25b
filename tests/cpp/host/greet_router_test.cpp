/*
 * Drives the greet command through the host's routers with calls recorded by a fake, and checks
 * the exact answer each call leaves behind. Each test keeps the RecordedCall's answer list apart
 * from the call before moving the call into a router, so the answers can still be read afterwards.
 * command_router returns true when it takes a greet call and answers it once, with the greeting as
 * JSON or with an error built from the argument reader's message, and returns false for other
 * names. The builder tests check that an empty builder has no sets and declines, while
 * prepare_shell_builder registers five sets and a router that answers greet.
 */
#include <gtest/gtest.h>

#include "src/run.hpp"
#include "tests/cpp/fakes/recorded_call.hpp"

namespace {

using tv::shell::Answer;
using tv::shell::Json;
using tv::test::RecordedCall;

TEST(GreetRouter, GreetsWithTheNameExactlyAsSent) {
  // The names cover an ordinary word, the empty string, surrounding spaces, quotes with markup,
  // non-ASCII text and a 10000-character run, and each must appear unchanged between the fixed
  // greeting words.
  for (const std::string& name : std::vector<std::string>{
           "world", "", "  spaced  ", "\"quoted\" <b>", "測定値", std::string(10000, 'x')}) {
    RecordedCall c("greet", Json{{"name", name}});
    const auto answers = c.answers;
    EXPECT_TRUE(tv::command_router(std::move(c.call)));
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_EQ(answers->at(0).kind, Answer::Kind::json);
    EXPECT_EQ(answers->at(0).value,
              "Hello, " + name + "! You've been greeted from the Tolvane Ventrel host.");
  }
}

TEST(GreetRouter, RejectsWrongArgumentsWithTheReaderTexts) {
  // Every refusal is this prefix followed by the reader's reason, so each case lists only the
  // reason; integers, floats (2.0 keeps its decimal point), booleans, null, arrays and objects
  // each have their own wording.
  const std::string prefix = "invalid args `name` for command `greet`: ";
  const struct {
    Json args;
    std::string reason;
  } cases[] = {
      {Json::object(), "command greet missing required key name"},
      {Json{{"other", "x"}}, "command greet missing required key name"},
      {Json{{"name", 5}}, "invalid type: integer `5`, expected a borrowed string"},
      {Json{{"name", -5}}, "invalid type: integer `-5`, expected a borrowed string"},
      {Json{{"name", 1.5}}, "invalid type: floating point `1.5`, expected a borrowed string"},
      {Json{{"name", 2.0}}, "invalid type: floating point `2.0`, expected a borrowed string"},
      {Json{{"name", true}}, "invalid type: boolean `true`, expected a borrowed string"},
      {Json{{"name", nullptr}}, "invalid type: unit value, expected a borrowed string"},
      {Json{{"name", Json::array()}}, "invalid type: sequence, expected a borrowed string"},
      {Json{{"name", Json::object()}}, "invalid type: map, expected a borrowed string"},
  };
  for (const auto& c : cases) {
    RecordedCall call("greet", c.args);
    const auto answers = call.answers;
    // A wrong argument still counts as handled: the router returns true and answers with an error
    // instead of declining.
    EXPECT_TRUE(tv::command_router(std::move(call.call)));
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_EQ(answers->at(0).kind, Answer::Kind::error);
    EXPECT_EQ(answers->at(0).value, prefix + c.reason) << c.args.dump();
  }
}

// The byte payload is refused even though the side values hold a valid name, because greet reads
// its name from the value arguments; this case goes through call_router_once.
TEST(GreetRouter, RejectsAByteCall) {
  RecordedCall c("greet");
  c.call.arguments.raw = tv::shell::Bytes{1, 2};
  c.call.arguments.beside = Json{{"name", "x"}};
  const auto answers = c.answers;
  EXPECT_TRUE(tv::call_router_once(std::move(c.call)));
  ASSERT_EQ(answers->size(), 1u);
  EXPECT_EQ(answers->at(0).value,
            "invalid args `name` for command `greet`: command greet expected a value for key name "
            "but the IPC "
            "call used a bytes payload");
}

TEST(GreetRouter, DeclinesEveryOtherNameWithoutAnswering) {
  // Matching is exact: case, surrounding spaces, prefixes, longer words, the empty name and plugin
  // commands all fall through.
  for (const char* name :
       {"Greet", "greet ", " greet", "gree", "greeting", "", "plugin:dialog|save"}) {
    RecordedCall c(name, Json{{"name", "x"}});
    const auto answers = c.answers;
    EXPECT_FALSE(tv::command_router(std::move(c.call))) << name;
    // Dropping the declined call rejects it in the end; nothing was answered before that.
    ASSERT_EQ(answers->size(), 1u) << name;
    EXPECT_NE(answers->at(0).value.get<std::string>().find("without an answer"), std::string::npos);
  }
}

}  // namespace

namespace {

TEST(ShellBuilder, StartsWithNoSetAndARouterThatDeclines) {
  tv::shell::ShellBuilder builder;
  EXPECT_TRUE(builder.sets().empty());
  tv::test::RecordedCall c("greet", Json{{"name", "x"}});
  EXPECT_FALSE(builder.router()(std::move(c.call)));
}

// The order of the five set names is compared, not only their presence.
TEST(StartUp, RegistersTheFiveSetsInOrderAndInstallsTheRouter) {
  const auto builder = tv::prepare_shell_builder();
  std::vector<std::string> names;
  for (const auto& set : builder.sets()) names.push_back(set->name());
  EXPECT_EQ(names, (std::vector<std::string>{"process", "updater", "dialog", "fs", "opener"}));
  tv::test::RecordedCall c("greet", Json{{"name", "x"}});
  const auto answers = c.answers;
  EXPECT_TRUE(builder.router()(std::move(c.call)));
  ASSERT_EQ(answers->size(), 1u);
  EXPECT_EQ(answers->at(0).kind, Answer::Kind::json);
}

}  // namespace
