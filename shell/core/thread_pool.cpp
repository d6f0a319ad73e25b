/*
 * Runs posted tasks on a fixed set of threads that wait on one condition variable for a
 * mutex-guarded queue. stop_and_join sets the stop flag, takes the queue out, wakes and joins
 * every thread, and then drops the unrun tasks.
 */
#include "shell/core/thread_pool.hpp"

#if defined(__linux__)
#include <pthread.h>
#endif

#include <cstdio>
#include <exception>
#include <utility>

namespace tv::shell {

ThreadPool::ThreadPool(std::size_t threads, std::string name) : name_(std::move(name)) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

ThreadPool::~ThreadPool() { stop_and_join(); }

bool ThreadPool::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      queue_.push_back(std::move(task));
      wake_.notify_one();
      return true;
    }
  }
  // Released outside the lock: what the task holds may post again as it goes.
  task = nullptr;
  return false;
}

void ThreadPool::run() {
#if defined(__linux__)
  // Linux thread names take at most 15 characters, so longer ones are cut here.
  pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
#endif
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Stopping wins over a non-empty queue, so the queued tasks are never run.
      if (stopping_) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      task();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "a task of %s failed: %s\n", name_.c_str(), error.what());
    }
    // Released before waiting again, so its captures go now rather than when the next task
    // arrives.
    task = nullptr;
  }
}

void ThreadPool::stop_and_join() {
  std::deque<std::function<void()>> unrun;
  {
    std::lock_guard lock(mutex_);
    // A second call returns here, so the destructor does nothing after an explicit stop.
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
    unrun.swap(queue_);
  }
  wake_.notify_all();
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  threads_.clear();
  // Dropped after the join and outside the lock, for the same reason as in post.
  unrun.clear();
}

}  // namespace tv::shell
