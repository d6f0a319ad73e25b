/*
 * Runs a one-window application directly on WebKitGTK. ShellApp puts the builder's command sets
 * and the built-in ones into a CommandDispatcher and is the AppHandle those sets work through.
 * build gives the web view its own data folder, a handler for the custom scheme, injected page
 * scripts and, under WebDriver, automation, then loads the start page. Scheme requests are either
 * calls, whose body is read asynchronously before dispatch with a Responder that finishes the
 * request, or embedded files. Work from other threads reaches GTK only through queue_, which also
 * carries channel messages, exit and restart.
 */
#include "shell/platform/event_loop.hpp"

#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <thread>

#include "shell/core/app_handle.hpp"
#include "shell/core/builtin_sets.hpp"
#include "shell/core/channel.hpp"
#include "shell/core/dispatcher.hpp"
#include "shell/core/ipc.hpp"
#include "shell/platform/gtk/main_thread_queue.hpp"
#include "shell/platform/gtk/shell_window.hpp"
#include "shell/platform/gtk/uri_scheme_request.hpp"
#include "shell/platform/gtk/web_view_guards.hpp"

namespace tv::shell::platform {
namespace {

using gtk::MainThreadQueue;
using gtk::ShellWindow;

// Channel messages go through the main-thread queue, so they keep their send order.
class WindowChannelSink final : public ChannelSink {
 public:
  // Only references are held, so the queue and window given here must outlive the sink.
  WindowChannelSink(MainThreadQueue& queue, ShellWindow& window) : queue_(queue), window_(window) {}
  void deliver(std::uint64_t channel_id, Json message) override {
    // The message is moved into the task and the script is built and run on the main thread, where
    // the window may be touched.
    queue_.post([this, channel_id, message = std::move(message)] {
      // Only a page of our own origin hears the host.
      if (!is_own_address(window_.webview_url())) return;
      window_.evaluate_script(channel_delivery_script(channel_id, message));
    });
  }

 private:
  MainThreadQueue& queue_;
  ShellWindow& window_;
};

class ShellApp final : public AppHandle {
 public:
  // The builder's sets come first and the built-in ones are appended after them, which is the
  // order the dispatcher receives.
  ShellApp(ShellBuilder builder, Context context)
      : context_(std::move(context)), invoke_key_(make_invoke_key()) {
    auto sets = builder.take_sets();
    for (auto& set : builtin_command_sets()) sets.push_back(std::move(set));
    dispatcher_ =
        std::make_unique<CommandDispatcher>(std::move(sets), builder.router(), *context_.authority);
  }

  // Empty on success; the error when the application cannot be built.
  std::string build();
  int run();

  const Config& config() const override { return context_.config; }
  const PackageInfo& package_info() const override { return context_.package_info; }
  const AccessAuthority& access() const override { return *context_.authority; }
  const Assets& assets() const override { return *context_.assets; }
  ResourceTable& resources() override { return resources_; }
  // Each task gets a detached thread that nothing joins; an exception derived from std::exception
  // is printed to stderr instead of leaving the thread.
  void spawn(std::function<void()> task) override {
    std::thread([task = std::move(task)] {
      try {
        task();
      } catch (const std::exception& error) {
        std::fprintf(stderr, "a command task failed: %s\n", error.what());
      }
    }).detach();
  }
  void run_on_main_thread(std::function<void()> task) override { queue_.post(std::move(task)); }
  // Only the one window's label matches, and only while its native window still exists; every
  // other case gives null.
  Window* window(const std::string& label) override {
    return window_ && window_->label() == label && window_->native_handle() ? window_.get()
                                                                            : nullptr;
  }
  // Posted to the main thread. The code is stored first, then closing the window ends gtk_main
  // through on_destroyed, and run returns the stored code. When the window is already gone the
  // loop is quit directly.
  void exit(int code) override {
    queue_.post([this, code] {
      exit_code_ = code;
      if (window_ && window_->native_handle())
        window_->close();
      else
        gtk_main_quit();
    });
  }
  // Starts a new copy of the running executable, located through /proc/self/exe and not waited
  // for, then ends this one with code 0 the same way exit does. When the link cannot be read, only
  // the ending happens.
  void restart() override {
    queue_.post([this] {
      gchar* self = g_file_read_link("/proc/self/exe", nullptr);
      if (self) {
        gchar* argv[] = {self, nullptr};
        g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr);
        g_free(self);
      }
      exit_code_ = 0;
      if (window_ && window_->native_handle())
        window_->close();
      else
        gtk_main_quit();
    });
  }

 private:
  static void handle_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static void handle_automation_started(WebKitWebContext* web_context,
                                        WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* handle_create_web_view(WebKitAutomationSession* session, gpointer self);
  void serve_call(WebKitURISchemeRequest* request);
  void dispatch_call(WebKitURISchemeRequest* request, DecodedCall call);

  Context context_;
  std::string invoke_key_;
  std::unique_ptr<CommandDispatcher> dispatcher_;
  ResourceTable resources_;
  MainThreadQueue queue_;
  std::unique_ptr<ShellWindow> window_;
  std::shared_ptr<WindowChannelSink> channel_sink_;
  int exit_code_ = 0;
};

// Identifier "my.app" under a data dir ~/.local/share gives ~/.local/share/my.app, created with
// mode 0700 along with any missing parents. On failure error is set, but the path is still
// returned.
std::string user_data_folder(const std::string& identifier, std::string& error) {
  gchar* path = g_build_filename(g_get_user_data_dir(), identifier.c_str(), nullptr);
  std::string folder = path;
  g_free(path);
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    error = "cannot create the web view's data folder " + folder + ": " + g_strerror(errno);
  }
  return folder;
}

// The scheme and scripts are set on the context and content manager before the web view is made
// from them. The sets are set up only once the window and channel sink exist. The page loads only
// after guard_web_view has the start address.
std::string ShellApp::build() {
  const WindowConfig* main = context_.config.window("main");
  if (!main) return "the configuration defines no window \"main\"";
  if (!context_.assets || !context_.authority) return "the application context is incomplete";

  std::string error;
  const std::string data_folder = user_data_folder(context_.config.identifier, error);
  // Without its data folder the web view is not created at all.
  if (!error.empty()) return error;
  const std::string cache_folder = data_folder + "/cache";

  // Both stores live under the per-application folder, the cache in its "cache" subfolder.
  WebKitWebsiteDataManager* data_manager =
      webkit_website_data_manager_new("base-data-directory", data_folder.c_str(),
                                      "base-cache-directory", cache_folder.c_str(), nullptr);
  WebKitWebContext* web_context = webkit_web_context_new_with_website_data_manager(data_manager);
  // The context keeps its own reference to the manager, so this one is dropped.
  g_object_unref(data_manager);

  const std::string scheme(kScheme);
  webkit_web_context_register_uri_scheme(web_context, scheme.c_str(),
                                         &ShellApp::handle_scheme_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  // Registered as secure and CORS-enabled, so pages served on the scheme count as a secure origin
  // and may make cross-origin requests to it.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

  // Only a WebDriver session starts us with this set; an ordinary start never allows automation.
  const bool automated = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  // Automation is allowed only in that case, and each session it starts is then handled by
  // handle_automation_started.
  if (automated) {
    webkit_web_context_set_automation_allowed(web_context, TRUE);
    g_signal_connect(web_context, "automation-started",
                     G_CALLBACK(&ShellApp::handle_automation_started), this);
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The IPC script carrying the invoke key comes first, then each set's page scripts in dispatcher
  // order. All are injected into the top frame at document start, before the page's own content.
  std::vector<std::string> scripts = {ipc_init_script(invoke_key_)};
  for (const auto& set : dispatcher_->sets())
    for (auto& script : set->page_scripts()) scripts.push_back(std::move(script));
  for (const auto& source : scripts) {
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    // The content manager keeps the script, so this reference is released.
    webkit_user_script_unref(script);
  }

  auto* webview = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
                   content, "is-controlled-by-automation", automated ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  g_object_unref(web_context);  // the view keeps it
  WebKitSettings* settings = webkit_web_view_get_settings(webview);
  // Page scripts may use the clipboard; developer extras follow the main window's devtools setting
  // and stay off when it is unset.
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, main->devtools.value_or(false));

  window_ = std::make_unique<ShellWindow>(*main, webview, context_.default_window_icon);
  window_->on_destroyed([] { gtk_main_quit(); });
  // The sink refers to the window just made, and dispatch_call shares it with every call.
  channel_sink_ = std::make_shared<WindowChannelSink>(queue_, *window_);

  // Each set gets its entry from command_set_settings by set name, or a null Json when it has
  // none.
  for (const auto& set : dispatcher_->sets()) {
    const auto it = context_.config.command_set_settings.find(set->name());
    set->setup(*this, it == context_.config.command_set_settings.end() ? Json() : it->second);
  }

  const std::string start = std::string(kOrigin) + "/" + main->url;
  gtk::guard_web_view(webview, start);
  webkit_web_view_load_uri(webview, start.c_str());
  if (main->visible) window_->show();
  return {};
}

int ShellApp::run() {
  gtk_main();
  return exit_code_;
}

// A missing method counts as GET and a missing path as empty. Only what is_call_request accepts
// becomes a call; everything else is served from the embedded assets.
void ShellApp::handle_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
  auto* app = static_cast<ShellApp*>(self);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (is_call_request(method ? method : "GET", path ? path : "")) {
    app->serve_call(request);
    return;
  }
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  gtk::finish_request(request, serve_embedded_file(*app->context_.assets, uri ? uri : ""));
}

void ShellApp::serve_call(WebKitURISchemeRequest* request) {
  // The head is checked against invoke_key_; when it fails, its error response is sent at once and
  // the body is never read.
  auto head = read_call_head(gtk::read_request_head(request), invoke_key_);
  if (!head) {
    gtk::finish_request(request, std::move(head.error()));
    return;
  }
  // Keeps the request alive while the body is read; the callback drops this reference when it
  // ends.
  g_object_ref(request);
  gtk::read_body_async(
      request, kMaxCallBodyBytes,
      [this, request, head = std::move(*head)](Result<Bytes, gtk::BodyFailure> body) mutable {
        // A body over kMaxCallBodyBytes gets the too-large response; any other read failure gets a
        // 400 with a JSON message.
        Result<DecodedCall, HttpResponse> call =
            body ? read_call_body(std::move(head), std::move(*body))
                 : unexpected(body.error() == gtk::BodyFailure::too_large
                                  ? body_too_large_response()
                                  : json_response(400, Json("the call's body could not be read")));
        if (call) {
          dispatch_call(request, std::move(*call));
        } else {
          gtk::finish_request(request, std::move(call.error()));
        }
        g_object_unref(request);
      });
}

void ShellApp::dispatch_call(WebKitURISchemeRequest* request, DecodedCall call_data) {
  // This reference belongs to the responder and is released once the answer has been sent. The
  // second function lets the responder post work to the main thread.
  g_object_ref(request);
  Responder responder(
      [request](Answer answer) {
        gtk::finish_request(request, answer_response(answer));
        g_object_unref(request);
      },
      [this](std::function<void()> task) { queue_.post(std::move(task)); });
  // The caller carries the origin from the decoded call and "main" in both of its other fields.
  Caller caller{std::move(call_data.origin), "main", "main"};
  Call call{std::move(call_data.command), std::move(call_data.arguments), std::move(caller),
            responder, channel_sink_};
  dispatcher_->dispatch(std::move(call), *this);
}

// Gives the WebDriver session the package name and its major, minor and patch version, then
// answers its requests for a web view.
void ShellApp::handle_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                         gpointer self) {
  auto* app = static_cast<ShellApp*>(self);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->context_.package_info.name.c_str());
  const SemVer& v = app->context_.package_info.version;
  webkit_application_info_set_version(info, static_cast<guint64>(v.major),
                                      static_cast<guint64>(v.minor), static_cast<guint64>(v.patch));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(&ShellApp::handle_create_web_view), self);
}

// The session is given the existing web view rather than a new one, and null before the window has
// been made.
WebKitWebView* ShellApp::handle_create_web_view(WebKitAutomationSession*, gpointer self) {
  auto* app = static_cast<ShellApp*>(self);
  return app->window_ ? app->window_->webview() : nullptr;
}

}  // namespace

// Returns the error text when the display cannot be opened or the application cannot be built.
// Otherwise it runs the loop, flushes output and ends the process with the exit code.
std::string run_event_loop(ShellBuilder builder, Context context) {
  if (!gtk_init_check(nullptr, nullptr)) return "cannot open the display";
  auto app = std::make_unique<ShellApp>(std::move(builder), std::move(context));
  if (std::string error = app->build(); !error.empty()) return error;
  const int code = app->run();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

}  // namespace tv::shell::platform
