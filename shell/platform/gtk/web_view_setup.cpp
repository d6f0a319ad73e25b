/*
 * Builds the main window's web view. A data folder under the user's data directory holds the
 * website data, with its cache inside it. A fresh web context registers our scheme as secure and
 * CORS-enabled, with the request server answering it. A content manager carries the page scripts
 * into the top frame at document start. Automation is switched on only when
 * WEBKIT_INSPECTOR_SERVER is set. Settings, guards and button-press memory are applied once the
 * view exists.
 */
#include "shell/platform/gtk/web_view_setup.hpp"

#include <glib/gstdio.h>

#include <cerrno>
#include <memory>

#include "shell/core/origin.hpp"
#include "shell/platform/gtk/button_press_memory.hpp"
#include "shell/platform/gtk/uri_scheme_request.hpp"
#include "shell/platform/gtk/web_view_guards.hpp"

namespace tv::shell::gtk {
namespace {

// The folder is the user data directory joined with the identifier. g_mkdir_with_parents also
// succeeds when the folder already exists, so only a real failure becomes an error, carrying
// errno's text.
Result<std::string> user_data_folder(const std::string& identifier) {
  g_autofree gchar* path = g_build_filename(g_get_user_data_dir(), identifier.c_str(), nullptr);
  std::string folder = path;
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    return unexpected("cannot create the web view's data folder " + folder + ": " +
                      g_strerror(errno));
  }
  return folder;
}

// Lives as data on the web context, so a driver session can learn the package's name and version
// and be handed the one view made here.
struct Automation {
  const PackageInfo* package;
  WebKitWebView* webview;
};

// Each view the session asks to create is answered with the existing view.
WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer automation) {
  return static_cast<Automation*>(automation)->webview;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                           gpointer automation) {
  const PackageInfo& package = *static_cast<Automation*>(automation)->package;
  g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
  webkit_application_info_set_name(info, package.name.c_str());
  webkit_application_info_set_version(info, static_cast<guint64>(package.version.major),
                                      static_cast<guint64>(package.version.minor),
                                      static_cast<guint64>(package.version.patch));
  webkit_automation_session_set_application_info(session, info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), automation);
}

}  // namespace

Result<WebKitWebView*> create_web_view(const WebViewSetup& setup) {
  const auto data_folder = user_data_folder(setup.identifier);
  if (!data_folder) return unexpected(data_folder.error());
  const std::string cache_folder = *data_folder + "/cache";
  g_autoptr(WebKitWebsiteDataManager) data_manager =
      webkit_website_data_manager_new("base-data-directory", data_folder->c_str(),
                                      "base-cache-directory", cache_folder.c_str(), nullptr);
  // The view takes references of its own to the context and the content manager.
  g_autoptr(WebKitWebContext) web_context =
      webkit_web_context_new_with_website_data_manager(data_manager);

  const std::string scheme(kScheme);
  // The server is the handler's data with no destroy function, so it must outlive the context.
  webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), &UriSchemePort::serve_request,
                                         setup.server, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

  g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
  for (const auto& source : setup.page_scripts) {
    g_autoptr(WebKitUserScript) script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
  }

  // Only a WebDriver session starts us with this set; an ordinary start never allows automation.
  const bool automated = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  // The automation flag is given at construction. The view takes its own references to the context
  // and content manager, so the g_autoptr ones can drop at return.
  auto* webview = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
                   content, "is-controlled-by-automation", automated ? TRUE : FALSE, nullptr));
  if (automated) {
    webkit_web_context_set_automation_allowed(web_context, TRUE);
    // The context owns the record from here and drops it when it goes.
    auto* automation = box(Automation{setup.package, webview});
    g_object_set_data_full(G_OBJECT(web_context), "tv-automation", automation,
                           &free_boxed<Automation>);
    g_signal_connect(web_context, "automation-started", G_CALLBACK(on_automation_started),
                     automation);
  }

  WebKitSettings* settings = webkit_web_view_get_settings(webview);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, setup.developer_tools);
  // The guards hook the view's signals and keep the start address for the main frame to come back
  // to.
  guard_web_view(webview, setup.start_address);
  remember_button_presses(GTK_WIDGET(webview));
  return webview;
}

}  // namespace tv::shell::gtk
