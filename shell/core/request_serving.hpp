#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "shell/core/app_handle.hpp"
#include "shell/core/assets.hpp"
#include "shell/core/dispatcher.hpp"
#include "shell/core/ipc.hpp"
#include "shell/core/page_load.hpp"
#include "shell/core/thread_pool.hpp"

namespace tv::shell {

// One request of our scheme as the backend hands it over. The server owns it from then until it
// is answered and lets it go on the main thread; only the backend knows what is inside.
class SchemeRequest {
 public:
  virtual ~SchemeRequest() = default;
};

enum class BodyFailure { too_large, unreadable };
using BodyDone = std::function<void(Result<Bytes, BodyFailure>)>;

// What a backend supplies so that the server can answer its web view: the primitives of one
// request, and the way back to the main thread. Called on the main thread, but for post.
class RequestPort {
 public:
  virtual ~RequestPort() = default;
  // Method, path, address and headers (names in lower case); the body is left unread.
  virtual IpcRequest read_head(SchemeRequest& request) = 0;
  // Reads the body without holding the main thread, stopping as soon as it grows past `limit`;
  // `done` runs on the main thread.
  virtual void read_body(SchemeRequest& request, std::size_t limit, BodyDone done) = 0;
  // Hands the response to the web view; status, headers and body exactly as given.
  virtual void finish(SchemeRequest& request, HttpResponse response) = 0;
  // Runs `task` on the main thread, after the tasks posted before it. Any thread.
  virtual void post(std::function<void()> task) = 0;
};

// Runs a task on another thread; false, with the task unrun, when none will take it.
using PostElsewhere = std::function<bool(std::function<void()>)>;

// Answers the web view's requests of our scheme: a POST under the call prefix is a host call
// for the dispatcher, every other request asks for an interface file. Main thread.
class RequestServer {
 public:
  // Bodies and answers up to this size are decoded and encoded on the main thread, where a real
  // call's arguments take well under a millisecond. Larger ones go to a worker, so that a call of
  // any size leaves the window drawing and the other calls answering.
  static constexpr std::size_t kMainThreadJsonBytes = 64u * 1024u;
  // Large bodies are decoded, large answers encoded and what they built freed on these few
  // threads: that many decodes at once at most, as more would hold the values of all of them, and
  // malloc keeps an arena for each thread that builds them.
  static constexpr std::size_t kJsonThreads = 2;

  // `calling_page` names the page load that is current when a call's request arrives.
  // `elsewhere` stands in for the server's JSON threads (tests run its tasks by hand).
  RequestServer(const Assets& assets, std::string invoke_key, CommandDispatcher& dispatcher,
                AppHandle& app, RequestPort& port, std::function<CallingPage()> calling_page,
                PostElsewhere elsewhere = {});

  const std::string& invoke_key() const { return invoke_key_; }

  void serve(std::unique_ptr<SchemeRequest> request);

 private:
  void serve_call(std::unique_ptr<SchemeRequest> request, IpcRequest head);
  // Decodes on one of the JSON threads; the others wait in turn.
  void decode_elsewhere(SchemeRequest* request, CallHead head, Bytes body, CallingPage page);
  // Dispatches the decoded call or answers its refusal.
  void settle(SchemeRequest* request, Result<DecodedCall, HttpResponse> call, CallingPage page);
  void dispatch_call(SchemeRequest* request, DecodedCall call, CallingPage page);
  void answer(SchemeRequest* request, Answer answer);
  // Answers a call's request and lets it go.
  void finish_call(SchemeRequest* request, HttpResponse response);

  const Assets& assets_;
  std::string invoke_key_;
  CommandDispatcher& dispatcher_;
  AppHandle& app_;
  RequestPort& port_;
  std::function<CallingPage()> calling_page_;
  PostElsewhere elsewhere_;
  // The call requests not yet answered. Only the main thread touches them, so a worker that
  // carries a request along never holds the last reference to it.
  std::unordered_map<SchemeRequest*, std::unique_ptr<SchemeRequest>> in_flight_;
  // Last, so that they are joined first.
  ThreadPool json_threads_{kJsonThreads, "tv-json"};
};

}  // namespace tv::shell
