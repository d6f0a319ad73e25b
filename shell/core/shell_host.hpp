#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "shell/core/app_handle.hpp"
#include "shell/core/command_set.hpp"
#include "shell/core/context.hpp"
#include "shell/core/dispatcher.hpp"
#include "shell/core/page_load.hpp"
#include "shell/core/request_serving.hpp"
#include "shell/core/resource_table.hpp"
#include "shell/core/shell_builder.hpp"
#include "shell/core/window.hpp"
#include "shell/core/worker_threads.hpp"

namespace tv::shell {

// What a backend supplies so that the host can run in it: the way back to the main thread, the
// window it opened, the end of its main loop, a new process of its own program and the memory
// handed back to the system. Called on the main thread, but where it says otherwise.
class HostPort {
 public:
  virtual ~HostPort() = default;
  // Runs `task` on the main thread, after the tasks posted before it. Any thread.
  virtual void post(std::function<void()> task) = 0;
  // The window with the page; null while there is none.
  virtual Window* window() = 0;
  // Ends the main loop.
  virtual void quit() = 0;
  // Starts this program anew, without arguments, as a process of its own.
  virtual void start_own_executable() = 0;
  // Hands the memory that freed blocks hold back to the system. Any thread; takes a while.
  virtual void give_back_free_memory() = 0;
};

// The running application without a platform: the command sets behind their dispatcher, the
// request server, the window's page loads and the command tasks, and what command sets may use
// of it (its AppHandle side). The backend makes the window and its web view, runs the main loop
// and tells the host what happens to the page. Main thread, but where AppHandle says otherwise.
class ShellHost final : public AppHandle {
 public:
  // The builder's sets are looked up before the built-in ones; calls no set takes go to the
  // test-only commands, then to the builder's router. `requests` answers the web view's requests.
  ShellHost(ShellBuilder builder, Context context,
            std::vector<std::unique_ptr<CommandSet>> builtin_sets, std::string invoke_key,
            HostPort& port, RequestPort& requests);

  const Context& context() const { return context_; }
  // Answers every request of our scheme; the web view hands them over.
  RequestServer& server() { return *server_; }
  // What the web view runs in the top frame before the page's own scripts: the call bridge, then
  // each set's, in lookup order.
  std::vector<std::string> page_scripts() const;

  // The window and its web view are made, the page not yet loaded: from now on channel messages
  // reach the page, and each set is set up with its configured settings.
  void start();
  // The window's page has gone (another document, its web process ended, the window closed):
  // its channels end and its resources go.
  void page_gone();
  // The main loop has ended: stops and joins every command task, so none is left running past
  // what it uses; the exit code.
  int finish();

  const Config& config() const override { return context_.config; }
  const PackageInfo& package_info() const override { return context_.package_info; }
  const AccessAuthority& access() const override { return *context_.authority; }
  const Assets& assets() const override { return *context_.assets; }
  ResourceTable& resources() override { return resources_; }
  void spawn(std::function<void()> task) override;
  std::stop_token stop_token() const override { return workers_.stop_token(); }
  void run_on_main_thread(std::function<void()> task) override { port_.post(std::move(task)); }
  Window* window(const std::string& label) override;
  void exit(int code) override;
  void restart() override;

 private:
  // Closes the window, which ends the loop, or ends the loop itself when the window is gone.
  void end(int code);

  HostPort& port_;
  Context context_;
  std::unique_ptr<CommandDispatcher> dispatcher_;
  ResourceTable resources_;
  std::unique_ptr<RequestServer> server_;
  std::unique_ptr<PageLoads> page_loads_;
  int exit_code_ = 0;
  // Last, so its threads are joined before anything they may use goes.
  WorkerThreads workers_;
};

}  // namespace tv::shell
