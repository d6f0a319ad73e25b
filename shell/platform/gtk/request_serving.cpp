/*
 * Serves the web view's custom-scheme requests. For a call, the head is checked and the body read
 * asynchronously, then decoded on the main thread or on a JSON worker depending on size. The call
 * is then handed to the dispatcher, and its answer is encoded the same way before the response is
 * finished. Each call request is held in in_flight_ from the body read until finish_call, so it
 * stays alive while its body and answer move between threads. Work done on a worker returns
 * through the MainThreadQueue, so settling, dispatching and finishing happen on the main thread.
 * Every other request gets an embedded file.
 */
#include "shell/platform/gtk/request_serving.hpp"

#include "shell/core/asset_serving.hpp"
#include "shell/platform/call_stage_report.hpp"
#include "shell/platform/gtk/uri_scheme_request.hpp"

namespace tv::shell::gtk {
namespace {

// Bodies and answers up to this size are decoded and encoded on the main thread, where a real
// call's arguments take well under a millisecond. Larger ones go to a worker, so that a call of
// any size leaves the window drawing and the other calls answering.
constexpr std::size_t kMainThreadJsonBytes = 64u * 1024u;

void report_stage(const WebKitURISchemeRequest* request, const char* stage, std::size_t bytes) {
  if (platform::report_call_stage) platform::report_call_stage(request, stage, bytes);
}

HttpResponse no_worker_response() {
  return json_response(500, Json("the host has no worker for the call's arguments"));
}

}  // namespace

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
  // A missing method counts as GET and a missing path as empty, so the checks never see a null
  // pointer.
  if (is_call_request(method ? method : "GET", path ? path : "")) {
    serve_call(request);
    return;
  }
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  finish_request(request, serve_embedded_file(assets_, uri ? uri : ""));
}

void RequestServer::serve_call(WebKitURISchemeRequest* request) {
  report_stage(request, "arrived", 0);
  // A head that fails the check is answered at once with the response the check built, before any
  // body is read. It goes through finish_request, not finish_call, since it was never added to
  // in_flight_.
  auto head = read_call_head(read_request_head(request), invoke_key_);
  if (!head) {
    finish_request(request, std::move(head.error()));
    return;
  }
  // The web process sends a page's requests before it tells of the next page's commit, so the
  // load current now is the caller's, even when the body arrives after the page has gone.
  in_flight_.emplace(request, GObjectRef<WebKitURISchemeRequest>::share(request));
  read_body_async(
      request, kMaxCallBodyBytes,
      [this, request, head = std::move(*head),
       page = calling_page_()](Result<Bytes, BodyFailure> body) mutable {
        report_stage(request, "read", body ? body->size() : 0);
        if (!body) {
          settle(request,
                 unexpected(body.error() == BodyFailure::too_large
                                ? body_too_large_response()
                                : json_response(400, Json("the call's body could not be read"))),
                 std::move(page));
        } else if (head.raw_body || body->size() <= kMainThreadJsonBytes) {
          settle(request, read_call_body(std::move(head), std::move(*body)), std::move(page));
        } else {
          decode_elsewhere(request, std::move(head), std::move(*body), std::move(page));
        }
      });
}

void RequestServer::decode_elsewhere(WebKitURISchemeRequest* request, CallHead head, Bytes body,
                                     CallingPage page) {
  struct Body {
    CallHead head;
    Bytes bytes;
    CallingPage page;
  };
  // The parts go into one shared block because std::function needs copyable captures, and both the
  // worker task and the main-thread task read them.
  auto taken = std::make_shared<Body>(Body{std::move(head), std::move(body), std::move(page)});
  const bool queued = json_threads_.post([this, request, taken] {
    auto call = std::make_shared<Result<DecodedCall, HttpResponse>>(
        read_call_body(std::move(taken->head), std::move(taken->bytes)));
    // free_elsewhere posts its task to the same JSON threads; whether that post succeeds is
    // ignored.
    if (*call) {
      (*call)->arguments.free_elsewhere = [this](std::function<void()> task) {
        (void)json_threads_.post(std::move(task));
      };
    }
    queue_.post([this, request, call, taken] {
      settle(request, std::move(*call), std::move(taken->page));
    });
  });
  // post returns false when the pool takes no more work; the call is then refused with a 500
  // instead of being decoded.
  if (!queued) settle(request, unexpected(no_worker_response()), std::move(taken->page));
}

void RequestServer::settle(WebKitURISchemeRequest* request, Result<DecodedCall, HttpResponse> call,
                           CallingPage page) {
  report_stage(request, "decoded", 0);
  if (call) {
    dispatch_call(request, std::move(*call), std::move(page));
  } else {
    report_stage(request, "handed", call.error().body.size());
    finish_call(request, std::move(call.error()));
  }
}

void RequestServer::dispatch_call(WebKitURISchemeRequest* request, DecodedCall call_data,
                                  CallingPage page) {
  // Both closures capture this and the raw request pointer; in_flight_ keeps the request alive
  // until finish_call erases it.
  Responder responder([this, request](Answer answer) { this->answer(request, std::move(answer)); },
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

void RequestServer::answer(WebKitURISchemeRequest* request, Answer answer) {
  // Byte answers are always encoded here. Other answers whose JSON text exceeds 64 KiB are encoded
  // on a worker, and their response is finished from the main thread queue.
  if (answer.kind != Answer::Kind::bytes && json_text_exceeds(answer.value, kMainThreadJsonBytes)) {
    auto taken = std::make_shared<Answer>(std::move(answer));
    const bool queued = json_threads_.post([this, request, taken] {
      auto response = std::make_shared<HttpResponse>(answer_response(std::move(*taken)));
      report_stage(request, "encoded", response->body.size());
      queue_.post([this, request, response] {
        report_stage(request, "handed", response->body.size());
        finish_call(request, std::move(*response));
      });
    });
    if (queued) return;
    // The application is ending: it is encoded here after all.
    answer = std::move(*taken);
  }
  HttpResponse response = answer_response(std::move(answer));
  report_stage(request, "encoded", response.body.size());
  report_stage(request, "handed", response.body.size());
  finish_call(request, std::move(response));
}

// Erasing drops the reference serve_call took, so the request must not be used after this.
void RequestServer::finish_call(WebKitURISchemeRequest* request, HttpResponse response) {
  finish_request(request, std::move(response));
  in_flight_.erase(request);
}

}  // namespace tv::shell::gtk
