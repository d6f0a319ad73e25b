#include "shell/platform/gtk/main_thread_queue.hpp"

#include <glib.h>

namespace tv::shell::gtk {

void MainThreadQueue::post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
  if (!scheduled_) {
    scheduled_ = true;
    g_idle_add_full(G_PRIORITY_DEFAULT, &MainThreadQueue::drain, this, nullptr);
  }
}

int MainThreadQueue::drain(void* self) {
  auto* queue = static_cast<MainThreadQueue*>(self);
  const gint64 slice_end = g_get_monotonic_time() + kSliceMicroseconds;
  for (int ran = 0;; ++ran) {
    std::function<void()> task;
    {
      std::lock_guard lock(queue->mutex_);
      if (queue->tasks_.empty()) {
        queue->scheduled_ = false;
        return G_SOURCE_REMOVE;
      }
      if (ran == kSliceTasks || g_get_monotonic_time() >= slice_end) {
        // A source of default priority that stays ready would keep every source of lower
        // priority (drawing, the web view's own work) from running: the rest waits until
        // they have had their turn.
        g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &MainThreadQueue::drain, queue, nullptr);
        return G_SOURCE_REMOVE;
      }
      task = std::move(queue->tasks_.front());
      queue->tasks_.pop_front();
    }
    task();
  }
}

}  // namespace tv::shell::gtk
