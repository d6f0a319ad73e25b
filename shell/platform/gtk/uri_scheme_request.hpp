#pragma once

#include <webkit2/webkit2.h>

#include <cstddef>
#include <functional>

#include "shell/core/asset_serving.hpp"
#include "shell/core/ipc.hpp"
#include "shell/core/result.hpp"

namespace tv::shell::gtk {

// Method, path and headers (names in lower case); the body is left unread.
IpcRequest read_request_head(WebKitURISchemeRequest* request);

enum class BodyFailure { too_large, unreadable };
using BodyDone = std::function<void(Result<Bytes, BodyFailure>)>;

// Reads the stream (taking it over; null reads as empty) on a worker, so that the main loop stays
// free however large the body; stops as soon as it grows past `limit`. `done` runs on the main
// thread.
void read_stream_async(GInputStream* stream, std::size_t limit, BodyDone done);

// The same for a request's body.
void read_body_async(WebKitURISchemeRequest* request, std::size_t limit, BodyDone done);

// Hands the response to the web view; status, headers and body exactly as given.
void finish_request(WebKitURISchemeRequest* request, HttpResponse response);

}  // namespace tv::shell::gtk
