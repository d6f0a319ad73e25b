/*
 * Tests the process, app, window and webview command sets. Each test sends commands through
 * call_set as the page would, against a FakeApp whose fields hold what the commands read or
 * change: the exit code, the restart count, the main window's scale and the window definition in
 * its config. Checks cover the answer value, whether it resolved or was rejected, and whether the
 * set handled the command at all. Every test builds its own FakeApp and set, so no state passes
 * between tests.
 */
#include <gtest/gtest.h>

#include "shell/sets/app/app_set.hpp"
#include "shell/sets/process/process_set.hpp"
#include "shell/sets/window/window_set.hpp"
#include "tests/cpp/sets/call_set.hpp"

namespace tv::sets {
namespace {

using shell::Json;
using test::FakeApp;
using testing::call_set;

TEST(ProcessSet, ExitEndsTheLoopWithTheGivenCodeAndRestartStartsAnew) {
  FakeApp app;
  auto set = make_process_set();
  EXPECT_TRUE(call_set(*set, app, "plugin:process|exit", Json{{"code", 3}}).resolved());
  EXPECT_EQ(app.exit_code, 3);
  // An empty argument object still exits, with code 0, overwriting the 3 recorded just before.
  EXPECT_TRUE(call_set(*set, app, "plugin:process|exit", Json::object()).resolved());
  EXPECT_EQ(app.exit_code, 0);
  EXPECT_TRUE(call_set(*set, app, "plugin:process|restart", Json::object()).resolved());
  EXPECT_EQ(app.restarts, 1);
  // Cleared so that the check after the loop can prove that none of the refused calls reached
  // exit.
  app.exit_code.reset();
  // A string, 2147483648 (one past the largest 32-bit signed int) and a fraction are each refused
  // as a type error. The answer text must start with the fixed prefix, which is why rfind at
  // position 0 is compared with 0.
  for (const Json& code : {Json("1"), Json(2147483648LL), Json(1.5)}) {
    EXPECT_EQ(call_set(*set, app, "plugin:process|exit", Json{{"code", code}})
                  .value()
                  .get<std::string>()
                  .rfind("invalid args `code` for command `exit`: invalid type: ", 0),
              0u)
        << code;
  }
  EXPECT_FALSE(app.exit_code);
}

TEST(AppSet, NameVersionAndShellVersion) {
  FakeApp app;
  auto set = make_app_set();
  EXPECT_EQ(call_set(*set, app, "plugin:app|name").value(), "tolvane-ventrel");
  EXPECT_EQ(call_set(*set, app, "plugin:app|version").value(), "1.0.3");
  EXPECT_EQ(call_set(*set, app, "plugin:app|shell_version").value(), std::string(kShellVersion));
  // A command this set does not know comes back unhandled, not rejected.
  EXPECT_FALSE(call_set(*set, app, "plugin:app|set_theme").handled);
}

TEST(WindowSet, AnswersInPhysicalPixelsAndFromTheWindowsDefinition) {
  FakeApp app;
  // Answers are in physical pixels, so a scale of 2 doubles every size and position. The webview
  // test, which leaves the scale as it is, sees the same window as 1000 by 650.
  app.main_window.scale = 2.0;
  // is_maximizable is read from the window's definition in the config, not from the platform
  // window.
  app.config_.app.windows[0].maximizable = false;
  auto set = make_window_set();
  struct Case {
    const char* command;
    Json answer;
  };
  for (const auto& c :
       {Case{"title", "Tolvane Ventrel"}, Case{"inner_size", {{"width", 2000}, {"height", 1300}}},
        Case{"outer_position", {{"x", 20}, {"y", 20}}}, Case{"scale_factor", 2.0},
        Case{"is_maximizable", false}, Case{"is_closable", true}, Case{"is_enabled", true},
        Case{"get_all_windows", {"main"}}}) {
    const auto outcome = call_set(*set, app, std::string("plugin:window|") + c.command);
    ASSERT_TRUE(outcome.resolved()) << c.command;
    EXPECT_EQ(outcome.value(), c.answer) << c.command;
  }
  // A label naming any window other than the caller's is rejected, not answered for "main".
  EXPECT_TRUE(call_set(*set, app, "plugin:window|title", Json{{"label", "other"}}).rejected());
  // Setters are not part of this set, so set_title is passed over as unhandled.
  EXPECT_FALSE(call_set(*set, app, "plugin:window|set_title", Json{{"value", "x"}}).handled);
}

TEST(WindowSet, ArgumentsOfTheWrongKindAreRefusedNotPassedOver) {
  FakeApp app;
  auto window = make_window_set();
  auto webview = make_webview_set();
  // Each case gives the set, the command, the arguments and the key whose name must open the
  // error. 1e308 and -1e308 are numbers far outside any coordinate, and a missing y is refused the
  // same way.
  const std::tuple<shell::CommandSet*, const char*, Json, const char*> cases[] = {
      // Once the label of another window was taken as the caller's own.
      {window.get(), "title", Json{{"label", 5}}, "label"},
      {webview.get(), "webview_size", Json{{"label", true}}, "label"},
      {window.get(), "monitor_from_point", Json{{"x", 1e308}, {"y", 0}}, "x"},
      {window.get(), "monitor_from_point", Json{{"x", 0}, {"y", -1e308}}, "y"},
      {window.get(), "monitor_from_point", Json{{"x", 0}}, "y"},
  };
  for (const auto& [set, command, args, key] : cases) {
    // The command name is built from the set's own name, for example
    // "plugin:webview|webview_size".
    const auto outcome =
        call_set(*set, app, std::string("plugin:") + set->name() + "|" + command, args);
    ASSERT_TRUE(outcome.rejected()) << command << " " << args.dump();
    EXPECT_EQ(outcome.value().get<std::string>().rfind(
                  std::string("invalid args `") + key + "` for command `" + command + "`: ", 0),
              0u)
        << outcome.value().dump();
  }
}

TEST(WindowSet, ToggleMaximizeLeavesAWindowThatMayNotBeMaximised) {
  FakeApp app;
  auto set = make_window_set();
  // The window starts unmaximised, so the first toggle maximises it.
  call_set(*set, app, "plugin:window|internal_toggle_maximize");
  EXPECT_TRUE(app.main_window.maximized);
  app.config_.app.windows[0].maximizable = false;
  // Once the definition forbids maximising, the toggle does nothing at all: it does not unmaximise
  // the window, which stays maximised.
  call_set(*set, app, "plugin:window|internal_toggle_maximize");
  EXPECT_TRUE(app.main_window.maximized);
}

TEST(WebviewSet, TheWebViewFillsItsWindow) {
  FakeApp app;
  auto set = make_webview_set();
  // The webview sits at 0,0 with the window's logical size, and devtools toggling is not handled
  // by this set.
  EXPECT_EQ(call_set(*set, app, "plugin:webview|get_all_webviews").value(),
            Json::array({{{"label", "main"}, {"windowLabel", "main"}}}));
  EXPECT_EQ(call_set(*set, app, "plugin:webview|webview_position").value(),
            Json({{"x", 0}, {"y", 0}}));
  EXPECT_EQ(call_set(*set, app, "plugin:webview|webview_size").value(),
            Json({{"width", 1000}, {"height", 650}}));
  EXPECT_FALSE(call_set(*set, app, "plugin:webview|internal_toggle_devtools").handled);
}

}  // namespace
}  // namespace tv::sets
