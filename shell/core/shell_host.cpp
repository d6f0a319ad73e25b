/*
 * Wires the command sets, the request server and the page loads into one host. Construction joins
 * the builder's and the built-in sets into a dispatcher and builds the request server on top of
 * it. start() creates the page loads and sets up each set, and finish() joins the command tasks.
 * Exit and restart only post work to the main thread through the port.
 */
#include "shell/core/shell_host.hpp"

#include "shell/core/ipc.hpp"
#include "shell/core/origin.hpp"
#include "shell/core/test_commands.hpp"

namespace tv::shell {

ShellHost::ShellHost(ShellBuilder builder, Context context,
                     std::vector<std::unique_ptr<CommandSet>> builtin_sets, std::string invoke_key,
                     HostPort& port, RequestPort& requests)
    : port_(port), context_(std::move(context)) {
  auto sets = builder.take_sets();
  // The application's own sets are looked up first.
  for (auto& set : builtin_sets) sets.push_back(std::move(set));
  CommandRouter router = [this, host_router = builder.router()](Call call) {
    // run_test_command is a weak symbol, so its address is null unless a test host defines it; an
    // empty host router declines.
    if (run_test_command && run_test_command(call, *this)) return true;
    return host_router && host_router(std::move(call));
  };
  dispatcher_ =
      std::make_unique<CommandDispatcher>(std::move(sets), std::move(router), *context_.authority);
  // Until start() creates the page loads, the server sees an empty CallingPage.
  server_ = std::make_unique<RequestServer>(
      *context_.assets, std::move(invoke_key), *dispatcher_, *this, requests,
      [this] { return page_loads_ ? page_loads_->current() : CallingPage{}; });
}

std::vector<std::string> ShellHost::page_scripts() const {
  // The bridge script comes first, so the sets' scripts run after it.
  std::vector<std::string> scripts = {ipc_init_script(server_->invoke_key())};
  for (const auto& set : dispatcher_->sets())
    for (auto& script : set->page_scripts()) scripts.push_back(std::move(script));
  return scripts;
}

void ShellHost::start() {
  page_loads_ = std::make_unique<PageLoads>(
      resources_,
      [this](std::uint64_t channel_id, const Json& message) {
        // Only a page of our own origin hears the host.
        Window* shown = port_.window();
        // Messages are dropped while there is no window or it shows a page of another address.
        if (!shown || !is_own_address(shown->webview_url())) return;
        shown->evaluate_script(channel_delivery_script(channel_id, message));
      },
      [this](std::function<void()> task) { port_.post(std::move(task)); },
      [this] { port_.give_back_free_memory(); });

  for (const auto& set : dispatcher_->sets()) {
    const auto it = context_.config.command_set_settings.find(set->name());
    // A set with no entry under its name gets a default Json.
    set->setup(*this, it == context_.config.command_set_settings.end() ? Json() : it->second);
  }
}

void ShellHost::page_gone() {
  if (page_loads_) page_loads_->page_gone();
}

int ShellHost::finish() {
  workers_.stop_and_join();
  return exit_code_;
}

void ShellHost::spawn(std::function<void()> task) {
  // Refused only once the loop has ended; the call's dropped responder then rejects it.
  (void)workers_.spawn(std::move(task));
}

Window* ShellHost::window(const std::string& label) {
  Window* window = port_.window();
  return window && window->label() == label && window->native_handle() ? window : nullptr;
}

void ShellHost::end(int code) {
  exit_code_ = code;
  Window* window = port_.window();
  if (window && window->native_handle())
    window->close();
  else
    port_.quit();
}

void ShellHost::exit(int code) {
  // Posted so that a command task on a worker thread may call it; end() then runs on the main
  // thread.
  port_.post([this, code] { end(code); });
}

void ShellHost::restart() {
  port_.post([this] {
    port_.start_own_executable();
    end(0);
  });
}

}  // namespace tv::shell
