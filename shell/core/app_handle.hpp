#pragma once

#include <functional>
#include <stop_token>
#include <string>

#include "shell/core/access_authority.hpp"
#include "shell/core/assets.hpp"
#include "shell/core/config.hpp"
#include "shell/core/package_info.hpp"
#include "shell/core/resource_table.hpp"
#include "shell/core/window.hpp"

namespace tv::shell {

// What a command set may use of the running application. The shell owns it; tests may fake it.
class AppHandle {
 public:
  virtual ~AppHandle() = default;

  virtual const Config& config() const = 0;
  virtual const PackageInfo& package_info() const = 0;
  virtual const AccessAuthority& access() const = 0;
  virtual const Assets& assets() const = 0;
  virtual ResourceTable& resources() = 0;

  // Runs a task on a worker thread (network, file and other blocking work). The application
  // joins every task before it ends; one that can block for long watches stop_token().
  virtual void spawn(std::function<void()> task) = 0;
  // Requested when the application ends (the window closed, an exit): a transfer or other long
  // wait of a task then ends at once. Thread-safe.
  virtual std::stop_token stop_token() const = 0;
  // Runs a closure on the main thread, after the closures posted before it. Thread-safe.
  virtual void run_on_main_thread(std::function<void()> task) = 0;

  // The window with that label, or null. Main thread only.
  virtual Window* window(const std::string& label) = 0;

  // Ends the event loop; the process then exits with `code`. Thread-safe.
  virtual void exit(int code) = 0;
  // Starts the executable anew and ends this process. Thread-safe.
  virtual void restart() = 0;
};

}  // namespace tv::shell
