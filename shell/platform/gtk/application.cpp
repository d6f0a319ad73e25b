/*
 * Ties the GTK main loop to the shell host. run_event_loop prepares malloc, opens the display,
 * checks the context, makes the invoke key and builds an Application. Its build creates the web
 * view for the window "main" and starts the host, then run blocks in gtk_main. Destroying the
 * window quits the loop, and run returns the code from host_.finish(). The process then ends
 * through std::exit after stdout and stderr are flushed.
 */
#include "shell/platform/gtk/application.hpp"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "shell/core/ipc.hpp"
#include "shell/core/origin.hpp"
#include "shell/platform/event_loop.hpp"
#include "shell/platform/gtk/web_view_setup.hpp"
#include "shell/platform/own_process.hpp"
#include "shell/platform/random_source.hpp"

namespace tv::shell::gtk {

// host_ is declared last and so constructed last: queue_, port_ and the still empty window_
// already exist when it is handed *this and port_.
Application::Application(ShellBuilder builder, Context context,
                         std::vector<std::unique_ptr<CommandSet>> builtin_sets,
                         std::string invoke_key)
    : host_(std::move(builder), std::move(context), std::move(builtin_sets), std::move(invoke_key),
            *this, port_) {}

Result<void> Application::build() {
  const Context& context = host_.context();
  // Only the window labelled "main" is opened; without it nothing is built and the error names the
  // missing label.
  const WindowConfig* main = context.config.window("main");
  if (!main) return unexpected("the configuration defines no window \"main\"");

  WebViewSetup setup;
  setup.identifier = context.config.identifier;
  setup.page_scripts = host_.page_scripts();
  setup.developer_tools = main->devtools.value_or(false);
  setup.server = &host_.server();
  setup.package = &context.package_info;
  // With url "index.html" the start address is kOrigin followed by "/index.html".
  setup.start_address = std::string(kOrigin) + "/" + main->url;
  const auto webview = create_web_view(setup);
  if (!webview) return unexpected(webview.error());

  window_ = std::make_unique<ShellWindow>(*main, *webview, context.default_window_icon);
  // Destroying the window ends gtk_main, which is what lets run() return.
  window_->on_destroyed([] { gtk_main_quit(); });
  window_->on_page_gone([this] { host_.page_gone(); });
  // Started before the first load, so the host is running before the page can send any request.
  host_.start();

  webkit_web_view_load_uri(*webview, setup.start_address.c_str());
  if (main->visible) window_->show();
  return {};
}

int Application::run() {
  gtk_main();
  return host_.finish();
}

void Application::start_own_executable() {
  auto self = platform::own_executable_path();
  if (!self) return;
  // g_spawn_async wants a writable argv ending in null; the new process is not waited for, and a
  // failed spawn is not reported.
  gchar* argv[] = {self->data(), nullptr};
  g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace tv::shell::gtk

namespace tv::shell::platform {

Result<void> run_event_loop(ShellBuilder builder, Context context,
                            std::vector<std::unique_ptr<CommandSet>> builtin_sets) {
  // Before anything large is allocated, so that what it frees can go back to the system.
  platform::keep_large_blocks_returnable();
  // Returns an error instead of aborting when no display can be opened.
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
  // Buffered output is flushed by hand before the process ends with the loop's exit code.
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

}  // namespace tv::shell::platform
