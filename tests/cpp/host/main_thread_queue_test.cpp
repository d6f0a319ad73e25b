#include "shell/platform/gtk/main_thread_queue.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

using tv::shell::gtk::MainThreadQueue;

struct Sighting {
  const int* ran;
  std::optional<int> ran_before_it;
};

// Whatever a worker has posted, the loop's other sources get their turn before the queue is
// empty: input (default priority), GTK's drawing (high idle + 20) and idle work.
TEST(MainThreadQueue, OtherSourcesRunBeforeALongQueueIsDrained) {
  constexpr int kTasks = 100 * MainThreadQueue::kSliceTasks;
  for (const int priority :
       {G_PRIORITY_DEFAULT, G_PRIORITY_HIGH_IDLE + 20, G_PRIORITY_DEFAULT_IDLE}) {
    MainThreadQueue queue;
    int ran = 0;
    std::thread worker([&] {
      for (int i = 0; i < kTasks; ++i) {
        queue.post([&ran, i] {
          EXPECT_EQ(ran, i);
          ++ran;
        });
      }
    });
    worker.join();
    Sighting other{&ran, std::nullopt};
    g_idle_add_full(
        priority,
        +[](gpointer data) -> gboolean {
          auto* sighting = static_cast<Sighting*>(data);
          sighting->ran_before_it = *sighting->ran;
          return G_SOURCE_REMOVE;
        },
        &other, nullptr);
    while (ran < kTasks || !other.ran_before_it) g_main_context_iteration(nullptr, TRUE);
    EXPECT_LT(*other.ran_before_it, kTasks) << "priority " << priority;
    EXPECT_EQ(ran, kTasks);
  }
}

}  // namespace
