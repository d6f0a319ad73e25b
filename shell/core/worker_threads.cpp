#include "shell/core/worker_threads.hpp"

#include <cstdio>
#include <exception>
#include <utility>

namespace tv::shell {

WorkerThreads::~WorkerThreads() { stop_and_join(); }

bool WorkerThreads::spawn(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  join_finished_locked();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([task = std::move(task), finished]() mutable {
    try {
      task();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "a command task failed: %s\n", error.what());
    }
    // What the task holds (a call's responder, a channel) goes before the thread counts as done.
    task = nullptr;
    finished->store(true);
  });
  workers_.push_back(Worker{std::move(thread), std::move(finished)});
  return true;
}

void WorkerThreads::join_finished_locked() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (!it->finished->load()) {
      ++it;
      continue;
    }
    it->thread.join();
    it = workers_.erase(it);
  }
}

void WorkerThreads::stop_and_join() {
  std::list<Worker> running;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    running.swap(workers_);
  }
  stop_.request_stop();
  // Outside the lock: a task that spawns while it ends is refused, not blocked.
  for (auto& worker : running) worker.thread.join();
}

}  // namespace tv::shell
