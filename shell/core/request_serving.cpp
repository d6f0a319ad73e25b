/*
 * Answers each request of the scheme with an embedded interface file or through the call path. A
 * call's request is owned by in_flight_ from the accepted head until finish_call, and in between
 * only its raw pointer travels. Its body is decoded on the main thread when raw or small and on a
 * JSON worker otherwise, then dispatched with the page load taken at arrival. Large JSON answers
 * are encoded on a worker, and each worker result comes back through port_.post.
 */
#include "shell/core/request_serving.hpp"

#include "shell/core/asset_serving.hpp"
#include "shell/core/call_stage_report.hpp"

namespace tv::shell {
namespace {

// report_call_stage may be empty. Stages go in the order arrived, read, decoded, encoded, handed,
// and a refusal skips encoded.
void report_stage(const SchemeRequest* request, const char* stage, std::size_t bytes) {
  if (report_call_stage) report_call_stage(request, stage, bytes);
}

HttpResponse no_worker_response() {
  return json_response(500, Json("the host has no worker for the call's arguments"));
}

}  // namespace

RequestServer::RequestServer(const Assets& assets, std::string invoke_key,
                             CommandDispatcher& dispatcher, AppHandle& app, RequestPort& port,
                             std::function<CallingPage()> calling_page, PostElsewhere elsewhere)
    : assets_(assets),
      invoke_key_(std::move(invoke_key)),
      dispatcher_(dispatcher),
      app_(app),
      port_(port),
      calling_page_(std::move(calling_page)),
      elsewhere_(elsewhere ? std::move(elsewhere) : [this](std::function<void()> task) {
        return json_threads_.post(std::move(task));
      }) {}

void RequestServer::serve(std::unique_ptr<SchemeRequest> request) {
  IpcRequest head = port_.read_head(*request);
  if (is_call_request(head.method, head.path)) {
    serve_call(std::move(request), std::move(head));
    return;
  }
  // An interface file is answered here and never enters in_flight_; the request is destroyed when
  // serve returns.
  port_.finish(*request, serve_embedded_file(assets_, head.address));
}

void RequestServer::serve_call(std::unique_ptr<SchemeRequest> owned, IpcRequest request_head) {
  SchemeRequest* request = owned.get();
  report_stage(request, "arrived", 0);
  auto head = read_call_head(request_head, invoke_key_);
  if (!head) {
    // A refused head is answered at once, and the request, never stored, goes with `owned`.
    port_.finish(*request, std::move(head.error()));
    return;
  }
  // The web process sends a page's requests before it tells of the next page's commit, so the
  // load current now is the caller's, even when the body arrives after the page has gone.
  in_flight_.emplace(request, std::move(owned));
  port_.read_body(
      *request, kMaxCallBodyBytes,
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

void RequestServer::decode_elsewhere(SchemeRequest* request, CallHead head, Bytes body,
                                     CallingPage page) {
  struct Body {
    CallHead head;
    Bytes bytes;
    CallingPage page;
  };
  // Head, bytes and page go into one shared object, so the task carries only a pointer.
  auto taken = std::make_shared<Body>(Body{std::move(head), std::move(body), std::move(page)});
  const bool posted = elsewhere_([this, request, taken] {
    auto call = std::make_shared<Result<DecodedCall, HttpResponse>>(
        read_call_body(std::move(taken->head), std::move(taken->bytes)));
    if (*call) {
      (*call)->arguments.free_elsewhere = [this](std::function<void()> task) {
        (void)elsewhere_(std::move(task));
      };
    }
    // The result goes back to the main thread, where settle dispatches or refuses it.
    port_.post([this, request, call, taken] {
      settle(request, std::move(*call), std::move(taken->page));
    });
  });
  // No worker took the task, so it never ran and `taken` still holds the page; the call is refused
  // with a 500.
  if (!posted) settle(request, unexpected(no_worker_response()), std::move(taken->page));
}

void RequestServer::settle(SchemeRequest* request, Result<DecodedCall, HttpResponse> call,
                           CallingPage page) {
  report_stage(request, "decoded", 0);
  if (call) {
    dispatch_call(request, std::move(*call), std::move(page));
  } else {
    report_stage(request, "handed", call.error().body.size());
    finish_call(request, std::move(call.error()));
  }
}

void RequestServer::dispatch_call(SchemeRequest* request, DecodedCall call_data, CallingPage page) {
  // Answers come back through answer(); the responder's second function posts its tasks to the
  // main thread.
  Responder responder([this, request](Answer answer) { this->answer(request, std::move(answer)); },
                      [this](std::function<void()> task) { port_.post(std::move(task)); });
  Caller caller{std::move(call_data.origin), "main", "main"};
  Call call{std::move(call_data.command),
            std::move(call_data.arguments),
            std::move(caller),
            responder,
            std::move(page.channels),
            page.load};
  dispatcher_.dispatch(std::move(call), app_);
}

void RequestServer::answer(SchemeRequest* request, Answer answer) {
  // Byte answers are never encoded elsewhere. A JSON answer goes to a worker when its text passes
  // 64 KiB.
  if (answer.kind != Answer::Kind::bytes && json_text_exceeds(answer.value, kMainThreadJsonBytes)) {
    auto taken = std::make_shared<Answer>(std::move(answer));
    const bool posted = elsewhere_([this, request, taken] {
      auto response = std::make_shared<HttpResponse>(answer_response(std::move(*taken)));
      report_stage(request, "encoded", response->body.size());
      port_.post([this, request, response] {
        report_stage(request, "handed", response->body.size());
        finish_call(request, std::move(*response));
      });
    });
    if (posted) return;
    // The application is ending: it is encoded here after all.
    answer = std::move(*taken);
  }
  HttpResponse response = answer_response(std::move(answer));
  report_stage(request, "encoded", response.body.size());
  report_stage(request, "handed", response.body.size());
  finish_call(request, std::move(response));
}

void RequestServer::finish_call(SchemeRequest* request, HttpResponse response) {
  port_.finish(*request, std::move(response));
  // Erasing drops the last owner, so the request is destroyed only after the web view has the
  // response.
  in_flight_.erase(request);
}

}  // namespace tv::shell
