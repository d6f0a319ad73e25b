/*
 * Keeps a copy of each button press on a web view as data on its toplevel window, for
 * last_button_press to read back. Setting the data again frees the copy it replaces with
 * gdk_event_free.
 */
#include "shell/platform/gtk/button_press_memory.hpp"

namespace tv::shell::gtk {

namespace {

constexpr const char* kLastPress = "tv-last-button-press";

gboolean on_button_press(GtkWidget* widget, GdkEventButton* event, gpointer) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  if (gtk_widget_is_toplevel(toplevel)) {
    g_object_set_data_full(G_OBJECT(toplevel), kLastPress,
                           gdk_event_copy(reinterpret_cast<GdkEvent*>(event)),
                           reinterpret_cast<GDestroyNotify>(gdk_event_free));
  }
  // Returning FALSE lets the press go on, so recording it changes nothing for the page.
  return FALSE;  // the web view still handles the press
}

}  // namespace

void remember_button_presses(GtkWidget* web_view) {
  g_signal_connect(web_view, "button-press-event", G_CALLBACK(on_button_press), nullptr);
}

GdkEvent* last_button_press(GtkWidget* toplevel) {
  return static_cast<GdkEvent*>(g_object_get_data(G_OBJECT(toplevel), kLastPress));
}

}  // namespace tv::shell::gtk
