#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/core/app_handle.hpp"
#include "shell/core/command_set.hpp"
#include "shell/core/context.hpp"
#include "shell/core/dispatcher.hpp"
#include "shell/core/page_load.hpp"
#include "shell/core/request_serving.hpp"
#include "shell/core/result.hpp"
#include "shell/core/shell_builder.hpp"
#include "shell/core/worker_threads.hpp"
#include "shell/platform/gtk/main_thread_queue.hpp"
#include "shell/platform/gtk/shell_window.hpp"
#include "shell/platform/gtk/uri_scheme_request.hpp"

namespace tv::shell::gtk {

// The running GTK application: the context, the command sets behind their dispatcher, the
// window "main" with its web view, and the main loop. What command sets may use of it is its
// AppHandle side.
class Application final : public AppHandle {
 public:
  Application(ShellBuilder builder, Context context,
              std::vector<std::unique_ptr<CommandSet>> builtin_sets, std::string invoke_key);

  // Opens the window and loads its page; the error when the application cannot be built.
  Result<void> build();
  // Runs the main loop until the application ends, then stops and joins every command task, so
  // none is left running past what it uses; the exit code.
  int run();

  const Config& config() const override { return context_.config; }
  const PackageInfo& package_info() const override { return context_.package_info; }
  const AccessAuthority& access() const override { return *context_.authority; }
  const Assets& assets() const override { return *context_.assets; }
  ResourceTable& resources() override { return resources_; }
  void spawn(std::function<void()> task) override;
  std::stop_token stop_token() const override { return workers_.stop_token(); }
  void run_on_main_thread(std::function<void()> task) override { queue_.post(std::move(task)); }
  Window* window(const std::string& label) override;
  void exit(int code) override;
  void restart() override;

 private:
  void end(int code);

  Context context_;
  std::unique_ptr<CommandDispatcher> dispatcher_;
  ResourceTable resources_;
  MainThreadQueue queue_;
  UriSchemePort port_{queue_};
  std::unique_ptr<RequestServer> server_;
  std::unique_ptr<ShellWindow> window_;
  std::unique_ptr<PageLoads> page_loads_;
  int exit_code_ = 0;
  // Last, so its threads are joined before anything they may use goes.
  WorkerThreads workers_;
};

}  // namespace tv::shell::gtk
