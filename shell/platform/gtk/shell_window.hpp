#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "shell/core/config.hpp"
#include "shell/core/icon.hpp"
#include "shell/core/window.hpp"

namespace tv::shell::gtk {

// The GTK window with its one web view. Lives until the process ends.
class ShellWindow final : public shell::Window {
 public:
  ShellWindow(const WindowConfig& config, WebKitWebView* webview, const std::optional<Icon>& icon);

  std::string label() const override { return label_; }
  std::string title() const override;
  void set_title(const std::string& title) override;
  shell::LogicalSize inner_size() const override;
  shell::LogicalSize outer_size() const override;
  shell::LogicalPosition inner_position() const override;
  shell::LogicalPosition outer_position() const override;
  double scale_factor() const override;
  bool is_resizable() const override;
  bool is_maximized() const override;
  bool is_minimized() const override;
  bool is_fullscreen() const override;
  bool is_focused() const override;
  bool is_visible() const override;
  bool is_decorated() const override;
  void toggle_maximize() override;
  void close() override;
  std::string webview_url() const override;
  void evaluate_script(const std::string& script) override;
  void* native_handle() const override { return window_; }

  WebKitWebView* webview() const { return webview_; }
  void show();
  // Called once when the native window is gone.
  void on_destroyed(std::function<void()> handler) { destroyed_ = std::move(handler); }
  // Called whenever the page in the web view goes away: another document comes into its main
  // frame, its web process ends, or the window closes (before the destroyed handler).
  void on_page_gone(std::function<void()> handler) { page_gone_ = std::move(handler); }

 private:
  static void handle_destroy(GtkWidget* widget, gpointer self);
  static void handle_webview_close(WebKitWebView* webview, gpointer self);
  static void handle_load_changed(WebKitWebView* webview, WebKitLoadEvent event, gpointer self);
  static void handle_web_process_terminated(WebKitWebView* webview,
                                            WebKitWebProcessTerminationReason reason,
                                            gpointer self);
  static gboolean handle_window_state(GtkWidget* widget, GdkEventWindowState* event, gpointer self);

  std::string label_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* webview_ = nullptr;
  GdkWindowState state_ = static_cast<GdkWindowState>(0);
  std::function<void()> destroyed_;
  std::function<void()> page_gone_;
};

}  // namespace tv::shell::gtk
