/*
 * Reports the display's monitors, the pointer position and the preferred light or dark theme from
 * GDK and GTK settings. Every monitor goes through describe, which scales GDK's geometry and work
 * area by the monitor's integer scale factor into physical pixels. Lookups that find no default
 * display, pointer or monitor return an empty result.
 */
#include <gtk/gtk.h>

#include <cstring>

#include "shell/platform/screen.hpp"

namespace tv::shell::platform {

namespace {

// Multiplies every field: with scale 2, the rectangle {10, 20, 800, 600} becomes {20, 40, 1600,
// 1200}.
PhysicalRect physical(const GdkRectangle& r, int scale) {
  return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

Monitor describe(GdkMonitor* monitor) {
  Monitor m;
  const char* model = gdk_monitor_get_model(monitor);
  const char* maker = gdk_monitor_get_manufacturer(monitor);
  // A space is added only when maker and model are both non-empty. A maker alone gives just the
  // maker, and an empty maker gives just the model.
  if (maker && *maker) m.name = std::string(maker) + (model && *model ? " " : "");
  if (model) m.name += model;
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry;
  gdk_monitor_get_geometry(monitor, &geometry);
  GdkRectangle work;
  gdk_monitor_get_workarea(monitor, &work);
  m.bounds = physical(geometry, scale);
  m.work_area = physical(work, scale);
  m.scale_factor = scale;
  return m;
}

}  // namespace

std::vector<Monitor> available_monitors() {
  std::vector<Monitor> monitors;
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return monitors;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    monitors.push_back(describe(gdk_display_get_monitor(display, i)));
  }
  return monitors;
}

std::optional<Monitor> primary_monitor() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // Without a primary monitor, the first one stands in when there is any.
  if (!monitor && gdk_display_get_n_monitors(display) > 0)
    monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return std::nullopt;
  return describe(monitor);
}

std::optional<Monitor> monitor_of_window(const Window& window) {
  auto* widget = static_cast<GtkWidget*>(window.native_handle());
  GdkWindow* gdk_window = widget ? gtk_widget_get_window(widget) : nullptr;
  GdkDisplay* display = gdk_display_get_default();
  if (!gdk_window || !display) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gdk_window);
  if (!monitor) return std::nullopt;
  return describe(monitor);
}

std::optional<Monitor> monitor_at(int physical_x, int physical_y) {
  // Scans in GDK's order and returns the first match. Right and bottom edges are excluded, so x =
  // 1920 falls outside a monitor at x 0 of width 1920, and adjoining monitors never both claim a
  // point.
  for (const auto& m : available_monitors()) {
    if (physical_x >= m.bounds.x && physical_x < m.bounds.x + m.bounds.width &&
        physical_y >= m.bounds.y && physical_y < m.bounds.y + m.bounds.height) {
      return m;
    }
  }
  return std::nullopt;
}

std::optional<std::pair<int, int>> cursor_position() {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return std::nullopt;
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  // The pointer position is scaled by the factor of the monitor under it, or by 1 when there is
  // none.
  GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
  const int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
  return std::pair{x * scale, y * scale};
}

std::string preferred_theme() {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return "light";
  gboolean prefer_dark = FALSE;
  g_autofree gchar* theme_name = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
               &theme_name, nullptr);
  // A theme name containing "-dark" counts as dark even without the prefer-dark setting; the match
  // is case-sensitive.
  const bool dark_name = theme_name && std::strstr(theme_name, "-dark") != nullptr;
  return prefer_dark || dark_name ? "dark" : "light";
}

}  // namespace tv::shell::platform
