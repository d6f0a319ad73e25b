/*
 * Checks that messages sent on a Channel from another thread reach the GTK main loop through
 * MainThreadQueue in exactly the order they were sent. QueueSink stands in for the page: deliver
 * posts each message to the queue, and the posted task records it on the main thread. The test
 * spins the default main context until every message has arrived, then compares the whole
 * sequence.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "shell/core/channel.hpp"
#include "shell/platform/gtk/main_thread_queue.hpp"

namespace {

using namespace tv::shell;

// Stands for the page: records what reaches the main loop, in arrival order.
class QueueSink final : public ChannelSink {
 public:
  explicit QueueSink(gtk::MainThreadQueue& queue) : queue_(queue) {}
  void deliver(std::uint64_t id, Json message) override {
    queue_.post([this, id, message = std::move(message)] {
      EXPECT_EQ(main_thread_, std::this_thread::get_id());
      seen.emplace_back(id, message.get<int>());
    });
  }
  std::vector<std::pair<std::uint64_t, int>> seen;
  // Captured when the sink is built on the test's own thread; each delivered task asserts that it
  // runs there.
  std::thread::id main_thread_ = std::this_thread::get_id();

 private:
  gtk::MainThreadQueue& queue_;
};

TEST(Channel, MessagesReachTheMainLoopInSendOrder) {
  gtk::MainThreadQueue queue;
  auto sink = std::make_shared<QueueSink>(queue);
  Call call{
      "plugin:x|y", {}, {}, Responder([](Answer) {}, [](std::function<void()> t) { t(); }), sink};
  const auto channel = Channel::from_argument(Json{{"__channel__", 4}}, call);
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->id(), 4u);

  constexpr int kMessages = 5000;
  // The channel is copied into the sender thread, so the sends happen off the main loop while the
  // loop is draining the queue.
  std::thread sender([channel = *channel] {
    for (int i = 0; i < kMessages; ++i) channel.send(i);
  });
  // Each iteration blocks until some source is ready; the loop ends only once all 5000 messages
  // are recorded, so a lost message makes the test hang instead of fail.
  GMainContext* context = g_main_context_default();
  while (sink->seen.size() < kMessages) g_main_context_iteration(context, TRUE);
  sender.join();
  for (int i = 0; i < kMessages; ++i)
    ASSERT_EQ(sink->seen[static_cast<std::size_t>(i)], std::make_pair(std::uint64_t{4}, i));
}

}  // namespace
