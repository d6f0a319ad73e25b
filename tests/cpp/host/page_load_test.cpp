// What a page makes ends with its load: its channels deliver nothing once it has gone (not even
// messages already on their way to the main loop), and its resources are released.
#include "shell/core/page_load.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "shell/platform/free_memory.hpp"

namespace {

using namespace tv::shell;

// The main loop and the page, as the window would run them.
struct Window {
  std::mutex mutex;
  std::vector<std::function<void()>> main_loop;
  std::vector<std::pair<std::uint64_t, Json>> shown;
  ResourceTable resources;
  PageLoads::ShowMessage show() {
    return [this](std::uint64_t id, const Json& message) { shown.emplace_back(id, message); };
  }
  PageLoads::Post post() {
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex);
      main_loop.push_back(std::move(task));
    };
  }
  PageLoads pages{resources, show(), post(), platform::give_back_free_memory};

  void run_main_loop() {
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard lock(mutex);
      tasks.swap(main_loop);
    }
    for (auto& task : tasks) task();
  }
};

// A channel the current page passed in a call.
Channel channel_of(const CallingPage& page, std::uint64_t id) {
  Call call{
      "plugin:x|y",  {},       {}, Responder([](Answer) {}, [](std::function<void()> t) { t(); }),
      page.channels, page.load};
  auto channel = Channel::from_argument(Json{{"__channel__", id}}, call);
  EXPECT_TRUE(channel);
  return *channel;
}

struct Tracked final : Resource {
  explicit Tracked(int& alive) : alive_(alive) { ++alive_; }
  ~Tracked() override { --alive_; }
  int& alive_;
};

TEST(PageLoads, ChannelsOfAPageThatHasGoneDeliverNothingMore) {
  Window window;
  const CallingPage first = window.pages.current();
  const Channel progress = channel_of(first, 6);
  progress.send(1);
  window.run_main_loop();
  progress.send(2);  // on its way to the main loop when the page goes
  window.pages.page_gone();
  progress.send(3);
  window.run_main_loop();
  EXPECT_EQ(window.shown, (std::vector<std::pair<std::uint64_t, Json>>{{6, 1}}));
  EXPECT_TRUE(window.main_loop.empty());

  // The next page numbers its channels as it likes; only its own messages reach it.
  const CallingPage second = window.pages.current();
  EXPECT_NE(second.load, first.load);
  const Channel rename = channel_of(second, 6);
  progress.send(4);
  rename.send("rename");
  window.run_main_loop();
  ASSERT_EQ(window.shown.size(), 2u);
  EXPECT_EQ(window.shown[1], (std::pair<std::uint64_t, Json>{6, "rename"}));
}

// The window goes, and its page loads with it, while a worker's message is on its way to the
// main loop, which runs on a little longer.
TEST(PageLoads, NothingIsShownOnceThePageLoadsHaveGone) {
  Window window;
  std::optional<Channel> progress;
  {
    PageLoads loads(window.resources, window.show(), window.post(),
                    platform::give_back_free_memory);
    progress = channel_of(loads.current(), 3);
    progress->send(1);
  }
  progress->send(2);
  window.run_main_loop();
  EXPECT_TRUE(window.shown.empty());
}

TEST(PageLoads, AWorkersMessagesStopTheMomentThePageGoes) {
  Window window;
  const Channel progress = channel_of(window.pages.current(), 1);
  std::atomic<bool> gone{false}, stop{false};
  std::atomic<int> sent_after{0};
  std::thread worker([&] {
    while (!stop.load()) {
      const bool after = gone.load();
      progress.send(0);
      if (after) ++sent_after;
    }
  });
  while (window.shown.empty()) window.run_main_loop();
  window.pages.page_gone();
  gone = true;
  const std::size_t at_the_end = window.shown.size();
  while (sent_after.load() < 1000) std::this_thread::yield();
  stop = true;
  worker.join();
  window.run_main_loop();
  EXPECT_EQ(window.shown.size(), at_the_end);
}

TEST(PageLoads, APagesResourcesAreReleasedWhenItGoesAndRunLongOnesStay) {
  Window window;
  int alive = 0;
  const PageLoadId first = window.pages.current().load;
  const ResourceId run_long = window.resources.add(std::make_shared<Tracked>(alive));
  const ResourceId menu = window.resources.add(std::make_shared<Tracked>(alive), first);
  for (int i = 0; i < 1000; ++i) window.resources.add(std::make_shared<Tracked>(alive), first);
  EXPECT_EQ(window.resources.size(), 1002u);

  window.pages.page_gone();
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(window.resources.size(), 1u);
  EXPECT_NE(window.resources.get_any(run_long), nullptr);
  EXPECT_EQ(window.resources.get_any(menu), nullptr);

  // A call of the old page that is answered only now (a menu built from a body read late, a
  // file opened on a worker) leaves nothing behind, and its id is never handed out again.
  const ResourceId late = window.resources.add(std::make_shared<Tracked>(alive), first);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(window.resources.get_any(late), nullptr);
  const PageLoadId second = window.pages.current().load;
  const ResourceId current = window.resources.add(std::make_shared<Tracked>(alive), second);
  EXPECT_GT(current, late);
  EXPECT_NE(window.resources.get_any(current), nullptr);
  EXPECT_EQ(alive, 2);
}

}  // namespace
