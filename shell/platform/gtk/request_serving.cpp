#include "shell/platform/gtk/request_serving.hpp"

#include "shell/core/asset_serving.hpp"
#include "shell/platform/gtk/uri_scheme_request.hpp"

namespace tv::shell::gtk {

RequestServer::RequestServer(const Assets& assets, std::string invoke_key,
                             CommandDispatcher& dispatcher, AppHandle& app, MainThreadQueue& queue,
                             std::function<CallingPage()> calling_page)
    : assets_(assets),
      invoke_key_(std::move(invoke_key)),
      dispatcher_(dispatcher),
      app_(app),
      queue_(queue),
      calling_page_(std::move(calling_page)) {}

void RequestServer::serve_request(WebKitURISchemeRequest* request, gpointer server) {
  static_cast<RequestServer*>(server)->serve(request);
}

void RequestServer::serve(WebKitURISchemeRequest* request) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (is_call_request(method ? method : "GET", path ? path : "")) {
    serve_call(request);
    return;
  }
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  finish_request(request, serve_embedded_file(assets_, uri ? uri : ""));
}

void RequestServer::serve_call(WebKitURISchemeRequest* request) {
  auto head = read_call_head(read_request_head(request), invoke_key_);
  if (!head) {
    finish_request(request, std::move(head.error()));
    return;
  }
  // The web process sends a page's requests before it tells of the next page's commit, so the
  // load current now is the caller's, even when the body arrives after the page has gone.
  g_object_ref(request);
  read_body_async(
      request, kMaxCallBodyBytes,
      [this, request, head = std::move(*head),
       page = calling_page_()](Result<Bytes, BodyFailure> body) mutable {
        Result<DecodedCall, HttpResponse> call =
            body ? read_call_body(std::move(head), std::move(*body))
                 : unexpected(body.error() == BodyFailure::too_large
                                  ? body_too_large_response()
                                  : json_response(400, Json("the call's body could not be read")));
        if (call) {
          dispatch_call(request, std::move(*call), std::move(page));
        } else {
          finish_request(request, std::move(call.error()));
        }
        g_object_unref(request);
      });
}

void RequestServer::dispatch_call(WebKitURISchemeRequest* request, DecodedCall call_data,
                                  CallingPage page) {
  g_object_ref(request);
  Responder responder(
      [request](Answer answer) {
        finish_request(request, answer_response(answer));
        g_object_unref(request);
      },
      [this](std::function<void()> task) { queue_.post(std::move(task)); });
  Caller caller{std::move(call_data.origin), "main", "main"};
  Call call{std::move(call_data.command),
            std::move(call_data.arguments),
            std::move(caller),
            responder,
            std::move(page.channels),
            page.load};
  dispatcher_.dispatch(std::move(call), app_);
}

}  // namespace tv::shell::gtk
