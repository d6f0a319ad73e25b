#pragma once

#include <webkit2/webkit2.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "shell/core/app_handle.hpp"
#include "shell/core/assets.hpp"
#include "shell/core/channel.hpp"
#include "shell/core/dispatcher.hpp"
#include "shell/core/ipc.hpp"
#include "shell/core/page_load.hpp"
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
  // Decodes on a worker; at most a few at once, the others wait in turn.
  void decode_elsewhere(WebKitURISchemeRequest* request, CallHead head, Bytes body,
                        CallingPage page);
  void start_waiting_decodes();
  // Dispatches the decoded call or answers its refusal; drops the request's reference.
  void settle(WebKitURISchemeRequest* request, Result<DecodedCall, HttpResponse> call,
              CallingPage page);
  void dispatch_call(WebKitURISchemeRequest* request, DecodedCall call, CallingPage page);
  void answer(WebKitURISchemeRequest* request, Answer answer);

  const Assets& assets_;
  std::string invoke_key_;
  CommandDispatcher& dispatcher_;
  AppHandle& app_;
  MainThreadQueue& queue_;
  std::function<CallingPage()> calling_page_;
  std::deque<std::function<void()>> waiting_decodes_;
  std::size_t decoding_ = 0;
};

}  // namespace tv::shell::gtk
