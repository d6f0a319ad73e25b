#include <gtk/gtk.h>

#include "shell/platform/gtk/button_press_memory.hpp"
#include "shell/platform/menus.hpp"

namespace tv::shell::platform {

namespace {

void on_activate(GtkMenuItem*, gpointer data) {
  const auto* action = static_cast<const std::function<void()>*>(data);
  if (*action) (*action)();
}

class GtkNativeMenu final : public NativeMenu {
 public:
  explicit GtkNativeMenu(std::vector<MenuEntry> entries) {
    menu_ = build(entries);
    g_object_ref_sink(menu_);
  }

  ~GtkNativeMenu() override {
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
  }

  bool popup(Window& window, std::optional<LogicalPosition> at) override {
    auto* toplevel = static_cast<GtkWidget*>(window.native_handle());
    GdkWindow* gdk_window = toplevel ? gtk_widget_get_window(toplevel) : nullptr;
    if (!gdk_window) return false;
    GdkRectangle rect{0, 0, 1, 1};
    if (at) {
      rect.x = static_cast<int>(at->x);
      rect.y = static_cast<int>(at->y);
    } else {
      GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gdk_window));
      GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
      if (!pointer) return false;
      gdk_window_get_device_position(gdk_window, pointer, &rect.x, &rect.y, nullptr);
    }
    // The page asks for the menu after the press that opened it, so the pointer variant of the
    // popup has no event of its own; a one-pixel rectangle at the pointer gives its placement,
    // and the remembered press keeps the menu open when that button comes up.
    gtk_menu_popup_at_rect(GTK_MENU(menu_), gdk_window, &rect, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, tv::shell::gtk::last_button_press(toplevel));
    return true;
  }

 private:
  GtkWidget* build(std::vector<MenuEntry>& entries) {
    GtkWidget* menu = gtk_menu_new();
    for (auto& entry : entries) {
      GtkWidget* item = nullptr;
      if (entry.kind == MenuEntry::Kind::separator) {
        item = gtk_separator_menu_item_new();
      } else {
        item = gtk_menu_item_new_with_label(entry.text.c_str());
        gtk_widget_set_sensitive(item, entry.enabled);
        if (entry.kind == MenuEntry::Kind::submenu) {
          gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), build(entry.children));
        } else {
          actions_.push_back(std::make_unique<std::function<void()>>(std::move(entry.on_choose)));
          g_signal_connect(item, "activate", G_CALLBACK(on_activate), actions_.back().get());
        }
      }
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    gtk_widget_show_all(menu);
    return menu;
  }

  GtkWidget* menu_ = nullptr;
  std::vector<std::unique_ptr<std::function<void()>>> actions_;
};

}  // namespace

std::unique_ptr<NativeMenu> make_native_menu(std::vector<MenuEntry> entries) {
  return std::make_unique<GtkNativeMenu>(std::move(entries));
}

}  // namespace tv::shell::platform
