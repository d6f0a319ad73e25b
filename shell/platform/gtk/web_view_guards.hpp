#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace tv::shell::gtk {

// Keeps the web view an application's own and no browser: no frame navigates off our origin and
// a main frame that still ends up elsewhere comes back, no new windows, no browser menu (fields
// keep their editing entries), and a page whose web process died is loaded again, unless it
// keeps dying.
void guard_web_view(WebKitWebView* webview, const std::string& start_address);

}  // namespace tv::shell::gtk
