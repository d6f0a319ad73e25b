#pragma once

#include <webkit2/webkit2.h>

#include <cstddef>
#include <functional>

#include "shell/core/asset_serving.hpp"
#include "shell/core/ipc.hpp"
#include "shell/core/request_serving.hpp"
#include "shell/core/result.hpp"
#include "shell/platform/gtk/glib_handles.hpp"
#include "shell/platform/gtk/main_thread_queue.hpp"

namespace tv::shell::gtk {

// Method, path, address and headers (names in lower case); the body is left unread.
IpcRequest read_request_head(WebKitURISchemeRequest* request);

// Reads the stream (taking it over; null reads as empty) on a worker, so that the main loop stays
// free however large the body; stops as soon as it grows past `limit`. `done` runs on the main
// thread.
void read_stream_async(GInputStream* stream, std::size_t limit, BodyDone done);

// The same for a request's body.
void read_body_async(WebKitURISchemeRequest* request, std::size_t limit, BodyDone done);

// Hands the response to the web view; status, headers and body exactly as given.
void finish_request(WebKitURISchemeRequest* request, HttpResponse response);

// The web view's side of the request server: its requests of our scheme, with a reference held
// until the server lets them go, and the main loop's queue.
class UriSchemePort final : public RequestPort {
 public:
  explicit UriSchemePort(MainThreadQueue& queue) : queue_(queue) {}

  IpcRequest read_head(SchemeRequest& request) override;
  void read_body(SchemeRequest& request, std::size_t limit, BodyDone done) override;
  void finish(SchemeRequest& request, HttpResponse response) override;
  void post(std::function<void()> task) override { queue_.post(std::move(task)); }

  // The scheme handler WebKit calls, with the server as its data.
  static void serve_request(WebKitURISchemeRequest* request, gpointer server);

 private:
  MainThreadQueue& queue_;
};

}  // namespace tv::shell::gtk
