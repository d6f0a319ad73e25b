#include "shell/core/worker_threads.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using tv::shell::WorkerThreads;

// Blocks until the workers are told to stop, as a transfer held by a silent server does.
void wait_for_stop(std::stop_token stop) {
  std::mutex mutex;
  std::condition_variable_any woken;
  std::unique_lock lock(mutex);
  woken.wait(lock, stop, [] { return false; });
}

TEST(WorkerThreads, StopAndJoinWakesEveryTaskAndReturnsOnlyOnceEachHasReturned) {
  constexpr int kTasks = 6;
  std::atomic<int> returned = 0;
  WorkerThreads workers;
  for (int i = 0; i < kTasks; ++i)
    ASSERT_TRUE(workers.spawn([&returned, stop = workers.stop_token()] {
      wait_for_stop(stop);
      // Still busy when the stop arrives: a join that did not wait would see it unfinished.
      std::this_thread::sleep_for(50ms);
      ++returned;
    }));
  workers.stop_and_join();
  EXPECT_EQ(returned.load(), kTasks);
  EXPECT_TRUE(workers.stop_token().stop_requested());
}

TEST(WorkerThreads, WhatATaskHoldsIsReleasedBeforeTheJoinReturns) {
  auto held = std::make_shared<int>(1);
  std::weak_ptr<int> watch = held;
  WorkerThreads workers;
  ASSERT_TRUE(workers.spawn(
      [held = std::move(held), stop = workers.stop_token()] { wait_for_stop(stop); }));
  workers.stop_and_join();
  // A call's responder captured this way answers the page before the application goes.
  EXPECT_TRUE(watch.expired());
}

TEST(WorkerThreads, ATaskSpawnedOnceStoppingHasBegunIsDroppedUnrun) {
  WorkerThreads workers;
  workers.stop_and_join();
  auto held = std::make_shared<int>(1);
  std::weak_ptr<int> watch = held;
  bool ran = false;
  EXPECT_FALSE(workers.spawn([&ran, held = std::move(held)] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(watch.expired());
}

TEST(WorkerThreads, ATaskThatThrowsEndsOnlyItself) {
  std::atomic<bool> other_returned = false;
  WorkerThreads workers;
  ASSERT_TRUE(workers.spawn([] { throw std::runtime_error("a library's exception"); }));
  ASSERT_TRUE(workers.spawn([&other_returned, stop = workers.stop_token()] {
    wait_for_stop(stop);
    other_returned = true;
  }));
  workers.stop_and_join();
  EXPECT_TRUE(other_returned.load());
}

}  // namespace
