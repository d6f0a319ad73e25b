/*
 * Tests a fixed-size thread pool. Tasks posted from the test thread run on at most the pool's own
 * threads, and a single thread runs them in the order posted. stop_and_join waits for the task in
 * progress, and later posts are refused. The Runs helper is shared by the tasks and the test
 * thread: its mutex guards both vectors, and its condition variable lets the test block until a
 * given count of tasks has recorded.
 */
#include "shell/core/thread_pool.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using tv::shell::ThreadPool;

// Records which threads ran the tasks and lets the test wait until all have run.
struct Runs {
  std::mutex mutex;
  std::condition_variable done;
  // Filled in completion order, so threads[i] is the thread that ran the task which recorded
  // order[i].
  std::vector<std::thread::id> threads;
  std::vector<int> order;

  void record(int i) {
    std::lock_guard lock(mutex);
    threads.push_back(std::this_thread::get_id());
    order.push_back(i);
    // Notifying on every record lets wait_for recheck the count after each task.
    done.notify_all();
  }
  void wait_for(std::size_t count) {
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return order.size() >= count; });
  }
};

TEST(ThreadPool, EveryTaskRunsOnTheSameFewThreadsWhateverTheirNumber) {
  ThreadPool pool(2, "tv-test-pool");
  Runs runs;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(pool.post([&runs, i] { runs.record(i); }));
    // Counts are cumulative (100, 200, then 300). Both vectors are read without the lock only
    // after every task has recorded.
    runs.wait_for(100u * (round + 1));
  }
  const std::set<std::thread::id> distinct(runs.threads.begin(), runs.threads.end());
  EXPECT_LE(distinct.size(), 2u);
  EXPECT_FALSE(distinct.contains(std::this_thread::get_id()));
}

TEST(ThreadPool, OneThreadRunsTheTasksInTheOrderPosted) {
  ThreadPool pool(1, "tv-test-pool");
  Runs runs;
  for (int i = 0; i < 50; ++i) pool.post([&runs, i] { runs.record(i); });
  runs.wait_for(50);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(runs.order[i], i);
}

TEST(ThreadPool, StoppingWaitsForTheRunningTaskAndRefusesLaterOnes) {
  ThreadPool pool(1, "tv-test-pool");
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;
  bool may_end = false;
  bool ended = false;
  pool.post([&] {
    std::unique_lock lock(mutex);
    started = true;
    changed.notify_all();
    changed.wait(lock, [&] { return may_end; });
    ended = true;
  });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return started; });
  }
  // stop_and_join runs on its own thread because it blocks until the running task ends, and that
  // task ends only once this thread sets may_end below.
  std::thread stopper([&] { pool.stop_and_join(); });
  {
    std::lock_guard lock(mutex);
    may_end = true;
    changed.notify_all();
  }
  stopper.join();
  EXPECT_TRUE(ended);

  // What a refused task holds goes at once.
  auto late = std::make_shared<int>(2);
  std::weak_ptr<int> watch = late;
  // A stopped pool returns false, and the refused lambda, the last owner of the int, is gone by
  // the time post returns.
  EXPECT_FALSE(pool.post([late = std::move(late)] {}));
  EXPECT_TRUE(watch.expired());
}

}  // namespace
