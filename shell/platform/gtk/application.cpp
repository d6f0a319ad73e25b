#include "shell/platform/gtk/application.hpp"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "shell/core/ipc.hpp"
#include "shell/core/origin.hpp"
#include "shell/core/test_commands.hpp"
#include "shell/platform/event_loop.hpp"
#include "shell/platform/free_memory.hpp"
#include "shell/platform/gtk/web_view_setup.hpp"
#include "shell/platform/own_process.hpp"
#include "shell/platform/random_source.hpp"

namespace tv::shell::gtk {

Application::Application(ShellBuilder builder, Context context,
                         std::vector<std::unique_ptr<CommandSet>> builtin_sets,
                         std::string invoke_key)
    : context_(std::move(context)) {
  platform::keep_large_blocks_returnable();
  auto sets = builder.take_sets();
  // The application's own sets are looked up first.
  for (auto& set : builtin_sets) sets.push_back(std::move(set));
  CommandRouter router = [this, host_router = builder.router()](Call call) {
    if (run_test_command && run_test_command(call, *this)) return true;
    return host_router && host_router(std::move(call));
  };
  dispatcher_ =
      std::make_unique<CommandDispatcher>(std::move(sets), std::move(router), *context_.authority);
  server_ = std::make_unique<RequestServer>(
      *context_.assets, std::move(invoke_key), *dispatcher_, *this, port_,
      [this] { return page_loads_ ? page_loads_->current() : CallingPage{}; });
}

Result<void> Application::build() {
  const WindowConfig* main = context_.config.window("main");
  if (!main) return unexpected("the configuration defines no window \"main\"");

  WebViewSetup setup;
  setup.identifier = context_.config.identifier;
  setup.page_scripts = {ipc_init_script(server_->invoke_key())};
  for (const auto& set : dispatcher_->sets())
    for (auto& script : set->page_scripts()) setup.page_scripts.push_back(std::move(script));
  setup.developer_tools = main->devtools.value_or(false);
  setup.server = server_.get();
  setup.package = &context_.package_info;
  setup.start_address = std::string(kOrigin) + "/" + main->url;
  const auto webview = create_web_view(setup);
  if (!webview) return unexpected(webview.error());

  window_ = std::make_unique<ShellWindow>(*main, *webview, context_.default_window_icon);
  window_->on_destroyed([] { gtk_main_quit(); });
  page_loads_ = std::make_unique<PageLoads>(
      resources_,
      [this](std::uint64_t channel_id, const Json& message) {
        // Only a page of our own origin hears the host.
        if (!is_own_address(window_->webview_url())) return;
        window_->evaluate_script(channel_delivery_script(channel_id, message));
      },
      [this](std::function<void()> task) { queue_.post(std::move(task)); },
      platform::give_back_free_memory);
  window_->on_page_gone([this] { page_loads_->page_gone(); });

  for (const auto& set : dispatcher_->sets()) {
    const auto it = context_.config.command_set_settings.find(set->name());
    set->setup(*this, it == context_.config.command_set_settings.end() ? Json() : it->second);
  }

  webkit_web_view_load_uri(*webview, setup.start_address.c_str());
  if (main->visible) window_->show();
  return {};
}

int Application::run() {
  gtk_main();
  workers_.stop_and_join();
  return exit_code_;
}

void Application::spawn(std::function<void()> task) {
  // Refused only once the loop has ended; the call's dropped responder then rejects it.
  (void)workers_.spawn(std::move(task));
}

Window* Application::window(const std::string& label) {
  return window_ && window_->label() == label && window_->native_handle() ? window_.get() : nullptr;
}

void Application::end(int code) {
  exit_code_ = code;
  if (window_ && window_->native_handle())
    window_->close();
  else
    gtk_main_quit();
}

void Application::exit(int code) {
  queue_.post([this, code] { end(code); });
}

void Application::restart() {
  queue_.post([this] {
    if (auto self = platform::own_executable_path()) {
      gchar* argv[] = {self->data(), nullptr};
      g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr);
    }
    end(0);
  });
}

}  // namespace tv::shell::gtk

namespace tv::shell::platform {

Result<void> run_event_loop(ShellBuilder builder, Context context,
                            std::vector<std::unique_ptr<CommandSet>> builtin_sets) {
  if (!gtk_init_check(nullptr, nullptr)) return unexpected("cannot open the display");
  if (!context.assets || !context.authority) {
    return unexpected("the application context is incomplete");
  }
  auto invoke_key = make_invoke_key(platform::fill_random_bytes);
  if (!invoke_key) return unexpected(invoke_key.error());
  auto app = std::make_unique<gtk::Application>(std::move(builder), std::move(context),
                                                std::move(builtin_sets), std::move(*invoke_key));
  if (auto built = app->build(); !built) return built;
  const int code = app->run();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

}  // namespace tv::shell::platform
