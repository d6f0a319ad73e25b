#pragma once

#include <webkit2/webkit2.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "shell/core/app_handle.hpp"
#include "shell/core/assets.hpp"
#include "shell/core/channel.hpp"
#include "shell/core/dispatcher.hpp"
#include "shell/core/ipc.hpp"
#include "shell/core/page_load.hpp"
#include "shell/core/thread_pool.hpp"
#include "shell/platform/gtk/glib_handles.hpp"
#include "shell/platform/gtk/main_thread_queue.hpp"

namespace tv::shell::gtk {

// Answers the web view's requests of our scheme: a POST under the call prefix is a host call
// for the dispatcher, every other request asks for an interface file.
class RequestServer {
 public:
  // `calling_page` names the page load that is current when a call's request arrives.
  RequestServer(const Assets& assets, std::string invoke_key, CommandDispatcher& dispatcher,
                AppHandle& app, MainThreadQueue& queue, std::function<CallingPage()> calling_page);

  const std::string& invoke_key() const { return invoke_key_; }

  void serve(WebKitURISchemeRequest* request);

  // The scheme handler WebKit calls, with the server as its data.
  static void serve_request(WebKitURISchemeRequest* request, gpointer server);

 private:
  void serve_call(WebKitURISchemeRequest* request);
  // Decodes on one of the JSON threads; the others wait in turn.
  void decode_elsewhere(WebKitURISchemeRequest* request, CallHead head, Bytes body,
                        CallingPage page);
  void start_waiting_decodes();
  // Dispatches the decoded call or answers its refusal.
  void settle(WebKitURISchemeRequest* request, Result<DecodedCall, HttpResponse> call,
              CallingPage page);
  void dispatch_call(WebKitURISchemeRequest* request, DecodedCall call, CallingPage page);
  void answer(WebKitURISchemeRequest* request, Answer answer);
  // Answers a call's request and lets it go.
  void finish_call(WebKitURISchemeRequest* request, HttpResponse response);

  const Assets& assets_;
  std::string invoke_key_;
  CommandDispatcher& dispatcher_;
  AppHandle& app_;
  MainThreadQueue& queue_;
  std::function<CallingPage()> calling_page_;
  // The call requests not yet answered. Only the main thread touches them, so a worker that
  // carries a request along never holds the last reference to it.
  std::unordered_map<WebKitURISchemeRequest*, GObjectRef<WebKitURISchemeRequest>> in_flight_;
  // Large bodies are decoded, large answers encoded and what they built freed on these few
  // threads: that many decodes at once at most, as more would hold the values of all of them, and
  // malloc keeps an arena for each thread that builds them. Last, so that they are joined first.
  static constexpr std::size_t kJsonThreads = 2;
  ThreadPool json_threads_{kJsonThreads, "tv-json"};
};

}  // namespace tv::shell::gtk
