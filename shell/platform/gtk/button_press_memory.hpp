#pragma once
// A native menu that the page asks for arrives after the button press that opened it. GTK
// closes a menu shown without that press as soon as the button comes up, so the last press on
// the web view is kept on its window for the menu to show itself with.
#include <gtk/gtk.h>

namespace tv::shell::gtk {

void remember_button_presses(GtkWidget* web_view);

// The last press on a web view inside `toplevel`, owned by the window; null before the first.
GdkEvent* last_button_press(GtkWidget* toplevel);

}  // namespace tv::shell::gtk
