#include <gtk/gtk.h>

#include "shell/platform/gtk/button_press_memory.hpp"
#include "shell/platform/gtk/glib_handles.hpp"
#include "shell/platform/menus.hpp"
#include "shell/platform/page_menu_report.hpp"

namespace tv::shell::platform {

namespace {

using tv::shell::gtk::box;
using tv::shell::gtk::free_boxed;
using tv::shell::gtk::GObjectRef;
using Entries = std::vector<MenuEntry>;

void report(PageMenuEvent event, std::string_view item_text = {}) {
  if (report_page_menu) report_page_menu(event, item_text);
}

void on_activate(GtkMenuItem*, gpointer data) {
  const auto* entry = static_cast<const MenuEntry*>(data);
  report(PageMenuEvent::chosen, entry->text);
  if (entry->on_choose) entry->on_choose();
}

gboolean on_mapped(GtkWidget*, GdkEvent*, gpointer menu) {
  // A menu closed before the server told of its mapping was never there to take keys.
  if (!gtk_widget_get_mapped(GTK_WIDGET(menu))) return FALSE;
  // GTK grabs before it maps the menu and gives up the popup when it cannot; the check says
  // whether keys pressed from now on reach the menu.
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(menu));
  GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
  if (keyboard && gdk_display_device_is_grabbed(display, keyboard)) {
    report(PageMenuEvent::shown);
  } else {
    report(PageMenuEvent::declined);
  }
  return FALSE;
}

gboolean destroy_widget(gpointer menu) {
  gtk_widget_destroy(static_cast<GObjectRef<GtkWidget>*>(menu)->get());
  return G_SOURCE_REMOVE;
}

void on_closed(GtkMenuShell* menu, gpointer) {
  report(PageMenuEvent::closed);
  // The chosen item hears "activate" after the menu closes, so the menu goes once idle.
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, destroy_widget,
                  box(GObjectRef<GtkWidget>::share(GTK_WIDGET(menu))),
                  &free_boxed<GObjectRef<GtkWidget>>);
}

GtkWidget* build(const Entries& entries) {
  GtkWidget* menu = gtk_menu_new();
  for (const auto& entry : entries) {
    GtkWidget* item = nullptr;
    if (entry.kind == MenuEntry::Kind::separator) {
      item = gtk_separator_menu_item_new();
    } else {
      item = gtk_menu_item_new_with_label(entry.text.c_str());
      gtk_widget_set_sensitive(item, entry.enabled);
      if (entry.kind == MenuEntry::Kind::submenu) {
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), build(entry.children));
      } else {
        g_signal_connect(item, "activate", G_CALLBACK(on_activate), const_cast<MenuEntry*>(&entry));
      }
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  gtk_widget_show_all(menu);
  return menu;
}

// The page's menus are plain data until one is shown: a page may keep thousands, and GTK
// builds and destroys each widget on the main thread. The widget lives while it is open.
class GtkNativeMenu final : public NativeMenu {
 public:
  explicit GtkNativeMenu(Entries entries)
      : entries_(std::make_shared<const Entries>(std::move(entries))) {}

  ~GtkNativeMenu() override { close_shown(); }

  bool popup(Window& window, std::optional<LogicalPosition> at) override {
    auto* toplevel = static_cast<GtkWidget*>(window.native_handle());
    GdkWindow* gdk_window = toplevel ? gtk_widget_get_window(toplevel) : nullptr;
    if (!gdk_window) return declined();
    GdkRectangle rect{0, 0, 1, 1};
    if (at) {
      rect.x = static_cast<int>(at->x);
      rect.y = static_cast<int>(at->y);
    } else {
      GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gdk_window));
      GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
      if (!pointer) return declined();
      gdk_window_get_device_position(gdk_window, pointer, &rect.x, &rect.y, nullptr);
    }
    close_shown();
    GtkWidget* menu = build(*entries_);
    // The items' handlers point into the entries, so the open menu keeps them, also past a
    // release of this menu by its page.
    g_object_set_data_full(G_OBJECT(menu), "tv-entries", box(entries_),
                           &free_boxed<std::shared_ptr<const Entries>>);
    g_signal_connect(menu, "deactivate", G_CALLBACK(on_closed), nullptr);
    g_signal_connect(gtk_widget_get_toplevel(menu), "map-event", G_CALLBACK(on_mapped), menu);
    // The page asks for the menu after the press that opened it, so the pointer variant of the
    // popup has no event of its own; a one-pixel rectangle at the pointer gives its placement,
    // and the remembered press keeps the menu open when that button comes up.
    gtk_menu_popup_at_rect(GTK_MENU(menu), gdk_window, &rect, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, tv::shell::gtk::last_button_press(toplevel));
    if (!gtk_widget_get_visible(menu)) {
      gtk_widget_destroy(menu);
      return declined();
    }
    shown_ = GObjectRef<GtkWidget>::share(menu);
    return true;
  }

 private:
  static bool declined() {
    report(PageMenuEvent::declined);
    return false;
  }

  // Closing runs the menu's own "deactivate" handler, which destroys it; a menu that has closed
  // already is left as it is.
  void close_shown() {
    if (shown_) gtk_menu_shell_deactivate(GTK_MENU_SHELL(shown_.get()));
    shown_ = {};
  }

  std::shared_ptr<const Entries> entries_;
  GObjectRef<GtkWidget> shown_;
};

}  // namespace

std::unique_ptr<NativeMenu> make_native_menu(std::vector<MenuEntry> entries) {
  return std::make_unique<GtkNativeMenu>(std::move(entries));
}

}  // namespace tv::shell::platform
