// The host without a window system, through a backend the test stands in for: its main loop is a
// queue the test runs, its window a fake whose address and native handle the test sets.
#include "shell/core/shell_host.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/core/ipc.hpp"
#include "shell/core/test_commands.hpp"
#include "tests/cpp/fakes/fake_app.hpp"

namespace tv::shell {

// The test-only commands: "both" is the router's name too, and is taken here first.
bool run_test_command(Call& call, AppHandle&) {
  // Matches the whole command, not a set's command name. ACallGoesToTheFirstThatTakesIt expects
  // "both" to get this answer rather than the router's.
  if (call.command != "both") return false;
  call.responder.resolve("test command");
  return true;
}

}  // namespace tv::shell

namespace {

using namespace tv::shell;

// Host::call sends this key in every request, and the first page script is built from it.
const std::string kKey(64, 'k');

class PageWindow final : public tv::test::FakeWindow {
 public:
  std::string url = "tolvane://localhost/index.html";
  bool has_native_handle = true;
  std::vector<std::string> scripts;
  int closes = 0;

  std::string webview_url() const override { return url; }
  void evaluate_script(const std::string& script) override { scripts.push_back(script); }
  // Any non-null pointer marks a native window. With has_native_handle false, the exit and lookup
  // tests expect the host to treat the window as not open.
  void* native_handle() const override {
    return has_native_handle ? const_cast<PageWindow*>(this) : nullptr;
  }
  void close() override { ++closes; }
};

// Holds a request's head and body; the backend moves the body out when it is read.
struct Request final : SchemeRequest {
  Request(int number, IpcRequest request_head, std::string request_body)
      : id(number), head(std::move(request_head)), body(request_body.begin(), request_body.end()) {}
  const int id;
  const IpcRequest head;
  Bytes body;
};

// Both ports of a backend: bodies arrive, and posted tasks run, when the test runs the main loop.
class FakeBackend final : public HostPort, public RequestPort {
 public:
  // Empty until a test emplaces it, which is how a test makes the host see no window at all.
  std::optional<PageWindow> page_window;
  int quits = 0;
  int starts = 0;
  std::map<int, HttpResponse> answers;

  // Locked so that tasks may be posted from any thread, including the host's command tasks, while
  // the loop runs.
  void post(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    main_.push_back(std::move(task));
  }
  Window* window() override { return page_window ? &*page_window : nullptr; }
  void quit() override { ++quits; }
  void start_own_executable() override { ++starts; }
  void give_back_free_memory() override {}

  IpcRequest read_head(SchemeRequest& request) override {
    return static_cast<Request&>(request).head;
  }
  void read_body(SchemeRequest& request, std::size_t, BodyDone done) override {
    // The body is handed over by a posted task, so it arrives only when run_main_loop runs.
    post([body = std::move(static_cast<Request&>(request).body), done = std::move(done)]() mutable {
      done(std::move(body));
    });
  }
  void finish(SchemeRequest& request, HttpResponse response) override {
    answers[static_cast<Request&>(request).id] = std::move(response);
  }

  // Runs the main loop until it has nothing left to do.
  void run_main_loop() {
    // Takes one task at a time under the lock and runs it unlocked, so a task may post more, which
    // this same loop then runs.
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        if (main_.empty()) return;
        task = std::move(main_.front());
        main_.pop_front();
      }
      task();
    }
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> main_;
};

// What the sets saw of the host.
struct Seen {
  // Setups are kept in the order the sets were set up; channel and resource are the last ones seen
  // by "listen".
  std::vector<std::pair<std::string, Json>> setups;  // tag, settings
  std::optional<Channel> channel;
  ResourceId resource = 0;
};

// "who" answers the set's tag; "listen" keeps the channel passed in "on" and answers the id of a
// resource of the calling page.
class ProbeSet final : public CommandSet {
 public:
  ProbeSet(std::string name, std::string tag, Seen& seen)
      : name_(std::move(name)), tag_(std::move(tag)), seen_(seen) {}
  std::string name() const override { return name_; }
  // Each set's page script is a comment holding its tag, so the order of page_scripts can be
  // checked by tag.
  std::vector<std::string> page_scripts() const override { return {"/* " + tag_ + " */"}; }
  void setup(AppHandle&, const Json& settings) override {
    seen_.setups.emplace_back(tag_, settings);
  }
  bool handle(Call& call, AppHandle& app) override {
    if (call.command_name() == "who") {
      call.responder.resolve(tag_);
      return true;
    }
    if (call.command_name() == "listen") {
      // Keeps the channel built from the "on" argument and adds a resource owned by the calling
      // page, so tests can check that both end with that page.
      seen_.channel = Channel::from_argument(call.arguments.json.at("on"), call);
      seen_.resource = app.resources().add(std::make_shared<Resource>(), call.page);
      call.responder.resolve(seen_.resource);
      return true;
    }
    return false;
  }

 private:
  std::string name_;
  std::string tag_;
  Seen& seen_;
};

// The host with the application's sets "app" and "probe", the built-in sets "app" and "window",
// and a router that takes "both" and "routed".
struct Host {
  Seen seen;
  FakeBackend backend;
  // The application's sets are "app" and "probe", and the built-in sets are "app" and "window".
  // The dispatch test expects the application's "app" to answer before the built-in set of the
  // same name.
  ShellHost host{ShellBuilder()
                     .register_set(std::make_unique<ProbeSet>("app", "own app", seen))
                     .register_set(std::make_unique<ProbeSet>("probe", "own probe", seen))
                     .install_router([](Call call) {
                       if (call.command != "both" && call.command != "routed") return false;
                       call.responder.resolve("router");
                       return true;
                     }),
                 context(),
                 [this] {
                   std::vector<std::unique_ptr<CommandSet>> sets;
                   sets.push_back(std::make_unique<ProbeSet>("app", "built-in app", seen));
                   sets.push_back(std::make_unique<ProbeSet>("window", "built-in window", seen));
                   return sets;
                 }(),
                 kKey,
                 backend,
                 backend};
  int requests = 0;

  static Context context() {
    Context context;
    // Only probe is given settings; the setup test expects the other sets to receive a null Json.
    context.config.command_set_settings["probe"] = Json{{"level", 2}};
    context.assets = std::make_unique<tv::test::NoAssets>();
    context.authority = std::make_unique<tv::test::FakeAuthority>();
    return context;
  }

  // A call from the page, as the web view hands it over, and its answer once the main loop has
  // run; `command` is percent-encoded as the page sends it.
  std::string call(const std::string& command, const std::string& arguments = "{}") {
    IpcRequest head;
    head.method = "POST";
    // The encoded command follows kIpcPathPrefix, so "plugin%3Aprobe%7Clisten" names command
    // listen of set probe.
    head.path = std::string(kIpcPathPrefix) + command;
    head.address = std::string(kOrigin) + head.path;
    head.headers = {{std::string(kInvokeKeyHeader), kKey}, {"content-type", "application/json"}};
    const int id = ++requests;
    host.server().serve(std::make_unique<Request>(id, std::move(head), arguments));
    backend.run_main_loop();
    const auto answer = backend.answers.find(id);
    // A call the host has not finished by the time the main loop is empty is reported as
    // "(unanswered)" instead of failing here.
    if (answer == backend.answers.end()) return "(unanswered)";
    return std::string(answer->second.body.begin(), answer->second.body.end());
  }
  void listen(std::uint64_t channel_id) {
    seen.channel.reset();
    // A channel is passed as an object whose "__channel__" member holds its id.
    call("plugin%3Aprobe%7Clisten", R"({"on":{"__channel__":)" + std::to_string(channel_id) + "}}");
    ASSERT_TRUE(seen.channel);
  }
  // Whether the message reached the page.
  bool shown(std::uint64_t channel_id, const Json& message) const {
    const auto& scripts = backend.page_window->scripts;
    // Compares against the exact script channel_delivery_script makes, so a message counts as
    // shown only if the page was sent that script.
    return std::find(scripts.begin(), scripts.end(),
                     channel_delivery_script(channel_id, message)) != scripts.end();
  }
};

// Shows the order in which a call is taken. The application's set comes before the built-in set of
// the same name (app), and a built-in set answers when no application set has that name (window).
// Test commands come before the router (both), and the router comes last (routed). A command no
// one takes gets a "not found" answer.
TEST(ShellHost, ACallGoesToTheFirstThatTakesIt) {
  Host app;
  app.backend.page_window.emplace();
  app.host.start();
  const struct {
    std::string command;
    std::string answer;
  } cases[] = {
      {"plugin%3Aapp%7Cwho", R"("own app")"},
      {"plugin%3Awindow%7Cwho", R"("built-in window")"},
      {"both", R"("test command")"},
      {"routed", R"("router")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(app.call(c.command), c.answer);
  }
  EXPECT_NE(app.call("nobody").find("not found"), std::string::npos);
}

// page_scripts are ready before any window. The invoke script leads, then the application's sets,
// then the built-in ones, each in registration order. Setup waits for start, and each set gets the
// settings under its own name.
TEST(ShellHost, EverySetAddsItsPageScriptsAndIsSetUpWithItsOwnSettings) {
  Host app;
  const std::vector<std::string> scripts = app.host.page_scripts();
  EXPECT_EQ(scripts,
            (std::vector<std::string>{ipc_init_script(kKey), "/* own app */", "/* own probe */",
                                      "/* built-in app */", "/* built-in window */"}));
  EXPECT_TRUE(app.seen.setups.empty()) << "set up before the window was made";

  app.backend.page_window.emplace();
  app.host.start();
  EXPECT_EQ(app.seen.setups, (std::vector<std::pair<std::string, Json>>{
                                 {"own app", Json()},
                                 {"own probe", Json{{"level", 2}}},
                                 {"built-in app", Json()},
                                 {"built-in window", Json()},
                             }));
}

// The URL at delivery decides, not the URL at send time. In the third case a message sent while on
// another site is still shown, because the page is on our origin when the main loop delivers it.
// about:blank is never our origin.
TEST(ShellHost, AChannelMessageIsShownOnlyOnAPageOfOurOrigin) {
  const struct {
    std::string url_when_sent;
    std::string url_when_shown;
    bool shown;
  } cases[] = {
      {"tolvane://localhost/index.html", "tolvane://localhost/index.html", true},
      {"tolvane://localhost/index.html", "https://elsewhere.example/", false},
      {"https://elsewhere.example/", "tolvane://localhost/", true},
      {"about:blank", "about:blank", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url_when_sent + " then " + c.url_when_shown);
    Host app;
    app.backend.page_window.emplace();
    app.host.start();
    app.listen(4);
    app.backend.page_window->url = c.url_when_sent;
    // send only posts the message; delivery and the origin check happen when the main loop runs.
    app.seen.channel->send("progress");
    EXPECT_FALSE(app.shown(4, "progress")) << "shown before the main loop ran";
    app.backend.page_window->url = c.url_when_shown;
    app.backend.run_main_loop();
    EXPECT_EQ(app.shown(4, "progress"), c.shown);
  }
}

// After page_gone, the old channel no longer delivers and the old page's resource is gone. A new
// listen then belongs to the next page, whose channel and resource work.
TEST(ShellHost, APageThatHasGoneHearsNothingMoreAndLosesItsResources) {
  Host app;
  app.backend.page_window.emplace();
  app.host.start();
  app.listen(1);
  const Channel first = *app.seen.channel;
  const ResourceId first_resource = app.seen.resource;

  app.host.page_gone();
  first.send("late");
  app.backend.run_main_loop();
  EXPECT_FALSE(app.shown(1, "late"));
  EXPECT_EQ(app.host.resources().get_any(first_resource), nullptr);

  // The next page's calls get channels of their own, which it hears.
  app.listen(1);
  app.seen.channel->send("fresh");
  app.backend.run_main_loop();
  EXPECT_TRUE(app.shown(1, "fresh"));
  EXPECT_NE(app.host.resources().get_any(app.seen.resource), nullptr);
}

// exit and restart only post their work. With an open window that has a native handle, the window
// is closed; otherwise the loop is quit. restart starts the executable once and finishes with code
// 0; exit finishes with its code 3.
TEST(ShellHost, AnEndRunsOnTheMainLoopAndClosesTheWindowOrEndsTheLoop) {
  enum class Ending { exit_3, restart };
  enum class WindowState { open, without_native_handle, none };
  const struct {
    Ending ending;
    WindowState window;
    int closes;
    int quits;
    int code;
  } cases[] = {
      {Ending::exit_3, WindowState::open, 1, 0, 3},
      {Ending::exit_3, WindowState::without_native_handle, 0, 1, 3},
      {Ending::exit_3, WindowState::none, 0, 1, 3},
      {Ending::restart, WindowState::open, 1, 0, 0},
      {Ending::restart, WindowState::none, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ending " << static_cast<int>(c.ending) << ", window "
                                    << static_cast<int>(c.window));
    Host app;
    if (c.window != WindowState::none) {
      app.backend.page_window.emplace();
      app.backend.page_window->has_native_handle = c.window == WindowState::open;
    }
    if (c.ending == Ending::exit_3)
      app.host.exit(3);
    else
      app.host.restart();
    EXPECT_EQ(app.backend.quits, 0) << "ended off the main loop";
    EXPECT_EQ(app.backend.starts, 0) << "started off the main loop";
    app.backend.run_main_loop();
    EXPECT_EQ(app.backend.page_window ? app.backend.page_window->closes : 0, c.closes);
    EXPECT_EQ(app.backend.quits, c.quits);
    EXPECT_EQ(app.backend.starts, c.ending == Ending::restart ? 1 : 0);
    EXPECT_EQ(app.host.finish(), c.code);
  }
}

// A window without a native handle counts as not open, and "main" is the only label that finds the
// window.
TEST(ShellHost, OnlyAnOpenWindowIsFoundAndOnlyByItsLabel) {
  const struct {
    bool made;
    bool has_native_handle;
    std::string label;
    bool found;
  } cases[] = {
      {true, true, "main", true},
      {true, true, "other", false},
      {true, false, "main", false},
      {false, false, "main", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Host app;
    if (c.made) {
      app.backend.page_window.emplace();
      app.backend.page_window->has_native_handle = c.has_native_handle;
    }
    Window* const expected = c.found ? &*app.backend.page_window : nullptr;
    EXPECT_EQ(app.host.window(c.label), expected);
  }
}

TEST(ShellHost, FinishingStopsTheCommandTasksAndWaitsForThem) {
  // Before the host, so that a task the host left running would still find them.
  std::mutex mutex;
  std::condition_variable_any woken;
  bool running = false;
  std::atomic<bool> ended{false};
  Host app;
  app.host.spawn([&] {
    std::unique_lock lock(mutex);
    running = true;
    woken.notify_all();
    const std::stop_token stop = app.host.stop_token();
    // The predicate is never true, so only a stop request through the host's stop token ends this
    // wait.
    woken.wait(lock, stop, [] { return false; });
    ended = true;
  });
  {
    std::unique_lock lock(mutex);
    woken.wait(lock, [&] { return running; });
  }
  // ended being true right after finish shows that finish requested the stop and waited for the
  // task to return.
  EXPECT_EQ(app.host.finish(), 0);
  EXPECT_TRUE(ended);
}

}  // namespace
