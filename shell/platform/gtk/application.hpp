#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/core/command_set.hpp"
#include "shell/core/context.hpp"
#include "shell/core/result.hpp"
#include "shell/core/shell_builder.hpp"
#include "shell/core/shell_host.hpp"
#include "shell/platform/free_memory.hpp"
#include "shell/platform/gtk/main_thread_queue.hpp"
#include "shell/platform/gtk/shell_window.hpp"
#include "shell/platform/gtk/uri_scheme_request.hpp"

namespace tv::shell::gtk {

// The running GTK application: the window "main" with its web view and the main loop, around
// the host that holds everything else.
class Application final : public HostPort {
 public:
  Application(ShellBuilder builder, Context context,
              std::vector<std::unique_ptr<CommandSet>> builtin_sets, std::string invoke_key);

  // Opens the window and loads its page; the error when the application cannot be built.
  Result<void> build();
  // Runs the main loop until the application ends, then stops and joins every command task, so
  // none is left running past what it uses; the exit code.
  int run();

  void post(std::function<void()> task) override { queue_.post(std::move(task)); }
  shell::Window* window() override { return window_.get(); }
  void quit() override { gtk_main_quit(); }
  void start_own_executable() override;
  void give_back_free_memory() override { platform::give_back_free_memory(); }

 private:
  MainThreadQueue queue_;
  UriSchemePort port_{queue_};
  std::unique_ptr<ShellWindow> window_;
  // Last, so the command tasks are joined and the server goes before the window and the queue.
  ShellHost host_;
};

}  // namespace tv::shell::gtk
