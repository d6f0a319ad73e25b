#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tv::shell {

// A fixed set of threads that run short CPU-bound tasks in the order they were posted: the
// decoding and encoding of large call bodies and answers, and the freeing of what they built.
// malloc gives every thread that allocates an arena of its own, and keeps what an arena once
// held; a thread per large body left the host hundreds of MiB larger after a busy page, while
// these few threads reuse the same few arenas.
class ThreadPool {
 public:
  // Starts `threads` threads named `name` (at most 15 characters, as the system keeps them).
  ThreadPool(std::size_t threads, std::string name);
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  // Stops and joins.
  ~ThreadPool();

  // Queues `task`; false, with the task released unrun, once stopping has begun. Thread-safe.
  bool post(std::function<void()> task);

  // Lets the tasks already running return, releases the queued ones unrun and joins every thread.
  // Later posts are refused. Never from one of the pool's own threads.
  void stop_and_join();

 private:
  void run();

  std::string name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tv::shell
