#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace tv::shell {

// The threads that run command tasks (network, files and other blocking work). Every one is
// joined before the owner goes, so no task outlives the command set or application it uses; a
// task that can block for long watches `stop_token()` and returns once a stop is requested.
class WorkerThreads {
 public:
  WorkerThreads() = default;
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  // Stops and joins whatever still runs.
  ~WorkerThreads();

  // Runs `task` on a thread of its own. Once stopping has begun the task is dropped unrun and
  // the answer is false. Thread-safe.
  bool spawn(std::function<void()> task);

  // Requested once the owner ends. Thread-safe.
  std::stop_token stop_token() const { return stop_.get_token(); }

  // Requests the stop, then waits until every task has returned. Later spawns are refused.
  // Never from a worker thread.
  void stop_and_join();

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  // Joins the workers whose task has returned, so a long run keeps no dead threads.
  void join_finished_locked();

  std::mutex mutex_;
  std::stop_source stop_;
  bool stopping_ = false;
  std::list<Worker> workers_;
};

}  // namespace tv::shell
