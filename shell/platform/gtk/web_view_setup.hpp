#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "shell/core/package_info.hpp"
#include "shell/core/request_serving.hpp"
#include "shell/core/result.hpp"

namespace tv::shell::gtk {

struct WebViewSetup {
  std::string identifier;                 // names the folder of the web view's own data
  std::vector<std::string> page_scripts;  // run in the top frame before the page's own
  bool developer_tools = false;
  RequestServer* server = nullptr;       // answers every request of our scheme; outlives the view
  const PackageInfo* package = nullptr;  // what a driver session is told of the application
  std::string start_address;             // the page the main frame keeps to
};

// The web view of the main window: its own data folder, our scheme as a secure origin whose
// requests the server answers, the page scripts, the guards of web_view_guards.hpp and, only
// under a WebDriver session, automation. The error when the data folder cannot be made.
Result<WebKitWebView*> create_web_view(const WebViewSetup& setup);

}  // namespace tv::shell::gtk
