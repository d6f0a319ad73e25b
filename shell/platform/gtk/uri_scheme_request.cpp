#include "shell/platform/gtk/uri_scheme_request.hpp"

#include <libsoup/soup.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "shell/platform/gtk/glib_handles.hpp"

namespace tv::shell::gtk {
namespace {

void collect_header(const char* name, const char* value, gpointer data) {
  auto* headers = static_cast<std::map<std::string, std::string>*>(data);
  std::string key = name;
  for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto [it, inserted] = headers->emplace(key, value);
  if (!inserted) it->second += std::string(", ") + value;
}

struct WebViewRequest final : SchemeRequest {
  explicit WebViewRequest(WebKitURISchemeRequest* handed)
      : request(GObjectRef<WebKitURISchemeRequest>::share(handed)) {}
  GObjectRef<WebKitURISchemeRequest> request;
};

WebKitURISchemeRequest* web_view_request(SchemeRequest& request) {
  return static_cast<WebViewRequest&>(request).request.get();
}

}  // namespace

IpcRequest read_request_head(WebKitURISchemeRequest* request) {
  IpcRequest ipc;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  ipc.method = method ? method : "GET";
  const char* path = webkit_uri_scheme_request_get_path(request);
  ipc.path = path ? path : "";
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  ipc.address = uri ? uri : "";
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request))
    soup_message_headers_foreach(headers, &collect_header, &ipc.headers);
  return ipc;
}

namespace {

// Large enough that a big body takes few reads, small enough that a body past the limit is
// noticed soon after it.
constexpr std::size_t kBodyChunkBytes = 1024u * 1024u;

struct BodyRead {
  GObjectRef<GInputStream> stream;
  std::size_t limit;
  BodyDone done;
  Result<Bytes, BodyFailure> outcome = Bytes{};
};

// On a worker: the web view's body stream is pollable, so an asynchronous read of it copies on the
// main thread; with the buffer's growth that kept the loop from drawing and from the web view's
// own messages (the next calls among them) for up to half a second per step of a 64 MiB body.
void read_all(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* read = static_cast<BodyRead*>(data);
  Bytes body;
  std::size_t filled = 0;
  for (;;) {
    // One byte past the limit is enough to know the body is too large.
    const std::size_t room = std::min(kBodyChunkBytes, read->limit + 1 - filled);
    if (body.size() < filled + room) body.resize(filled + room);
    GError* error = nullptr;
    const gssize got =
        g_input_stream_read(read->stream.get(), body.data() + filled, room, nullptr, &error);
    if (got < 0) {
      g_clear_error(&error);
      read->outcome = unexpected(BodyFailure::unreadable);
      break;
    }
    if (got == 0) {
      body.resize(filled);
      read->outcome = std::move(body);
      break;
    }
    filled += static_cast<std::size_t>(got);
    if (filled > read->limit) {
      read->outcome = unexpected(BodyFailure::too_large);
      break;
    }
  }
  g_task_return_boolean(task, TRUE);
}

void on_read(GObject*, GAsyncResult* result, gpointer data) {
  auto read = unbox<BodyRead>(data);
  g_task_propagate_boolean(G_TASK(result), nullptr);
  BodyDone done = std::move(read->done);
  Result<Bytes, BodyFailure> outcome = std::move(read->outcome);
  // The stream is let go here, on the main thread, where the web view made it.
  read.reset();
  done(std::move(outcome));
}

}  // namespace

void read_stream_async(GInputStream* stream, std::size_t limit, BodyDone done) {
  if (!stream) {
    done(Bytes{});
    return;
  }
  auto* read = box(BodyRead{GObjectRef<GInputStream>::adopt(stream), limit, std::move(done)});
  g_autoptr(GTask) task = g_task_new(nullptr, nullptr, &on_read, read);
  g_task_set_task_data(task, read, nullptr);
  g_task_run_in_thread(task, &read_all);
}

void read_body_async(WebKitURISchemeRequest* request, std::size_t limit, BodyDone done) {
  read_stream_async(webkit_uri_scheme_request_get_http_body(request), limit, std::move(done));
}

void finish_request(WebKitURISchemeRequest* request, HttpResponse response) {
  // The bytes keep the body alive for as long as the web view reads them.
  auto* body = box(std::move(response.body));
  g_autoptr(GBytes) bytes =
      g_bytes_new_with_free_func(body->data(), body->size(), &free_boxed<Bytes>, body);
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
  g_autoptr(WebKitURISchemeResponse) answer =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  // WebKit fills in the reason phrase of a known status.
  webkit_uri_scheme_response_set_status(answer, static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
    if (name == "Content-Type") webkit_uri_scheme_response_set_content_type(answer, value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(answer, headers);
  webkit_uri_scheme_request_finish_with_response(request, answer);
}

IpcRequest UriSchemePort::read_head(SchemeRequest& request) {
  return read_request_head(web_view_request(request));
}

void UriSchemePort::read_body(SchemeRequest& request, std::size_t limit, BodyDone done) {
  read_body_async(web_view_request(request), limit, std::move(done));
}

void UriSchemePort::finish(SchemeRequest& request, HttpResponse response) {
  finish_request(web_view_request(request), std::move(response));
}

void UriSchemePort::serve_request(WebKitURISchemeRequest* request, gpointer server) {
  static_cast<RequestServer*>(server)->serve(std::make_unique<WebViewRequest>(request));
}

}  // namespace tv::shell::gtk
