/*
 * Wraps a GTK toplevel window holding one WebKit web view, set up from a WindowConfig, and answers
 * questions about its size, position and state. The connected handlers reach the object through
 * the raw this pointer. page_gone_ runs when a load commits, when the web process ends and when
 * the window is destroyed. Destroy also clears window_ and webview_ before calling destroyed_,
 * after which most getters return empty or false values and setters do nothing. is_minimized and
 * is_fullscreen read the state last reported by window-state-event rather than asking GTK.
 */
#include "shell/platform/gtk/shell_window.hpp"

namespace tv::shell::gtk {

ShellWindow::ShellWindow(const WindowConfig& config, WebKitWebView* webview,
                         const std::optional<Icon>& icon)
    : label_(config.label), webview_(webview) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_default_size(window_, static_cast<gint>(config.width),
                              static_cast<gint>(config.height));
  gtk_window_set_resizable(window_, config.resizable);
  gtk_window_set_decorated(window_, config.decorations);
  gtk_window_set_deletable(window_, config.closable);
  gtk_window_set_keep_above(window_, config.always_on_top);
  gtk_window_set_keep_below(window_, config.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window_, config.skip_taskbar);
  gtk_window_set_accept_focus(window_, config.focus);
  if (config.center) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);

  GdkGeometry hints{};
  int mask = 0;
  // When only one of a pair is set, the other takes 0 as minimum or G_MAXINT as maximum, leaving
  // it unbounded; min_width 400 alone gives a minimum of 400 by 0.
  if (config.min_width || config.min_height) {
    hints.min_width = static_cast<gint>(config.min_width.value_or(0));
    hints.min_height = static_cast<gint>(config.min_height.value_or(0));
    mask |= GDK_HINT_MIN_SIZE;
  }
  if (config.max_width || config.max_height) {
    hints.max_width = static_cast<gint>(config.max_width.value_or(G_MAXINT));
    hints.max_height = static_cast<gint>(config.max_height.value_or(G_MAXINT));
    mask |= GDK_HINT_MAX_SIZE;
  }
  // A mask of 0 means no limit was configured, and no hints are set.
  if (mask)
    gtk_window_set_geometry_hints(window_, nullptr, &hints, static_cast<GdkWindowHints>(mask));

  // The icon is used only when its buffer holds exactly 4 bytes per pixel, for example 1024 bytes
  // for 16 by 16; any other size is skipped without error.
  if (icon && icon->rgba.size() == static_cast<std::size_t>(icon->width) * icon->height * 4) {
    // The pixels stay in read-only data; the pixbuf only borrows them.
    g_autoptr(GdkPixbuf) pixbuf = gdk_pixbuf_new_from_data(
        icon->rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon->width),
        static_cast<int>(icon->height), static_cast<int>(icon->width * 4), nullptr, nullptr);
    gtk_window_set_icon(window_, pixbuf);
  }

  // The web view is the window's only child, so its allocation is the content area that inner_size
  // reports.
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(webview_));
  g_signal_connect(window_, "destroy", G_CALLBACK(&ShellWindow::handle_destroy), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(&ShellWindow::handle_window_state),
                   this);
  g_signal_connect(webview_, "close", G_CALLBACK(&ShellWindow::handle_webview_close), this);
  g_signal_connect(webview_, "load-changed", G_CALLBACK(&ShellWindow::handle_load_changed), this);
  g_signal_connect(webview_, "web-process-terminated",
                   G_CALLBACK(&ShellWindow::handle_web_process_terminated), this);
  // GTK allows these before the window is shown; they take effect when it first appears.
  if (config.maximized) gtk_window_maximize(window_);
  if (config.fullscreen) gtk_window_fullscreen(window_);
}

void ShellWindow::show() {
  gtk_widget_show_all(GTK_WIDGET(window_));
  // Focus goes to the web view so keys reach the page right away.
  gtk_widget_grab_focus(GTK_WIDGET(webview_));
}

void ShellWindow::handle_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<ShellWindow*>(self);
  // page_gone_ runs while the pointers are still set. destroyed_ runs last, when the getters
  // already report an empty window.
  if (window->page_gone_) window->page_gone_();
  window->window_ = nullptr;
  window->webview_ = nullptr;
  if (window->destroyed_) window->destroyed_();
}

void ShellWindow::handle_webview_close(WebKitWebView*, gpointer self) {
  static_cast<ShellWindow*>(self)->close();
}

void ShellWindow::handle_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // Until the commit the old document still runs, and a load that fails before it leaves it be.
  auto* window = static_cast<ShellWindow*>(self);
  // Only the commit counts; the other load events leave the page as it is.
  if (event == WEBKIT_LOAD_COMMITTED && window->page_gone_) window->page_gone_();
}

void ShellWindow::handle_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                                gpointer self) {
  auto* window = static_cast<ShellWindow*>(self);
  // When the web process ends, the page is gone even though the window stays.
  if (window->page_gone_) window->page_gone_();
}

gboolean ShellWindow::handle_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  // Returning FALSE lets other handlers see the event too.
  static_cast<ShellWindow*>(self)->state_ = event->new_window_state;
  return FALSE;
}

std::string ShellWindow::title() const {
  const char* title = window_ ? gtk_window_get_title(window_) : nullptr;
  return title ? title : "";
}

void ShellWindow::set_title(const std::string& title) {
  if (window_) gtk_window_set_title(window_, title.c_str());
}

shell::LogicalSize ShellWindow::inner_size() const {
  if (!webview_) return {};
  GtkAllocation a;
  gtk_widget_get_allocation(GTK_WIDGET(webview_), &a);
  return {static_cast<double>(a.width), static_cast<double>(a.height)};
}

shell::LogicalSize ShellWindow::outer_size() const {
  if (!window_) return {};
  // Before the window is realized there is no GdkWindow, so the size comes from
  // gtk_window_get_size, which leaves out the frame. Once realized, the frame extents include the
  // decorations.
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  if (gdk) {
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdk, &frame);
    return {static_cast<double>(frame.width), static_cast<double>(frame.height)};
  }
  int w = 0, h = 0;
  gtk_window_get_size(window_, &w, &h);
  return {static_cast<double>(w), static_cast<double>(h)};
}

shell::LogicalPosition ShellWindow::inner_position() const {
  if (!window_) return {};
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  int x = 0, y = 0;
  // Without a GdkWindow the position stays at 0, 0.
  if (gdk) gdk_window_get_origin(gdk, &x, &y);
  return {static_cast<double>(x), static_cast<double>(y)};
}

shell::LogicalPosition ShellWindow::outer_position() const {
  if (!window_) return {};
  int x = 0, y = 0;
  gtk_window_get_position(window_, &x, &y);
  return {static_cast<double>(x), static_cast<double>(y)};
}

double ShellWindow::scale_factor() const {
  // GTK's integer scale factor, returned as a double; 1.0 when the window is gone.
  return window_ ? gtk_widget_get_scale_factor(GTK_WIDGET(window_)) : 1.0;
}

bool ShellWindow::is_resizable() const { return window_ && gtk_window_get_resizable(window_); }
bool ShellWindow::is_maximized() const { return window_ && gtk_window_is_maximized(window_); }
// These two read the cached state_, so they keep their last answer after destruction, unlike the
// getters that check window_.
bool ShellWindow::is_minimized() const { return (state_ & GDK_WINDOW_STATE_ICONIFIED) != 0; }
bool ShellWindow::is_fullscreen() const { return (state_ & GDK_WINDOW_STATE_FULLSCREEN) != 0; }
bool ShellWindow::is_focused() const { return window_ && gtk_window_is_active(window_); }
bool ShellWindow::is_visible() const {
  return window_ && gtk_widget_get_visible(GTK_WIDGET(window_));
}
bool ShellWindow::is_decorated() const { return window_ && gtk_window_get_decorated(window_); }

void ShellWindow::toggle_maximize() {
  if (!window_) return;
  if (gtk_window_is_maximized(window_))
    gtk_window_unmaximize(window_);
  else
    gtk_window_maximize(window_);
}

void ShellWindow::close() {
  // Destroying fires handle_destroy, which clears window_, so a second close does nothing.
  if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
}

std::string ShellWindow::webview_url() const {
  const char* uri = webview_ ? webkit_web_view_get_uri(webview_) : nullptr;
  return uri ? uri : "";
}

void ShellWindow::evaluate_script(const std::string& script) {
  if (!webview_) return;
  // With no world name, source URI or callback, the script runs in the page's default world and
  // its result is dropped.
  webkit_web_view_evaluate_javascript(webview_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace tv::shell::gtk
