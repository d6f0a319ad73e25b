#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace tv::shell::gtk {

// Closures handed to the GTK main loop from any thread, run there strictly in posting order
// (call answers and channel messages rely on it).
class MainThreadQueue {
 public:
  void post(std::function<void()> task);

 private:
  static int drain(void* self);

  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  bool scheduled_ = false;
};

}  // namespace tv::shell::gtk
