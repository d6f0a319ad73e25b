#pragma once

#include <webkit2/webkit2.h>

#include "shell/core/asset_serving.hpp"
#include "shell/core/ipc.hpp"

namespace tv::shell::gtk {

// Method, path, headers (names in lower case) and at most kMaxCallBodyBytes of the body.
IpcRequest read_ipc_request(WebKitURISchemeRequest* request);

// Hands the response to the web view; status, headers and body exactly as given.
void finish_request(WebKitURISchemeRequest* request, HttpResponse response);

}  // namespace tv::shell::gtk
