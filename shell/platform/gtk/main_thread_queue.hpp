#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace tv::shell::gtk {

// Closures handed to the GTK main loop from any thread, run there strictly in posting order
// (call answers and channel messages rely on it). The loop runs them a bounded slice at a time,
// so input, drawing and the web view go on however much the workers post.
class MainThreadQueue {
 public:
  // A slice ends after this many closures or this long, whichever comes first.
  static constexpr int kSliceTasks = 64;
  static constexpr int kSliceMicroseconds = 8'000;

  void post(std::function<void()> task);

 private:
  static int drain(void* self);

  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  bool scheduled_ = false;
};

}  // namespace tv::shell::gtk
