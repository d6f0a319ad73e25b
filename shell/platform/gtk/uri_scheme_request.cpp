#include "shell/platform/gtk/uri_scheme_request.hpp"

#include <libsoup/soup.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace tv::shell::gtk {
namespace {

void collect_header(const char* name, const char* value, gpointer data) {
  auto* headers = static_cast<std::map<std::string, std::string>*>(data);
  std::string key = name;
  for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto [it, inserted] = headers->emplace(key, value);
  if (!inserted) it->second += std::string(", ") + value;
}

const char* reason_of(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 500:
      return "Internal Server Error";
    default:
      return nullptr;
  }
}

}  // namespace

IpcRequest read_request_head(WebKitURISchemeRequest* request) {
  IpcRequest ipc;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  ipc.method = method ? method : "GET";
  const char* path = webkit_uri_scheme_request_get_path(request);
  ipc.path = path ? path : "";
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request))
    soup_message_headers_foreach(headers, &collect_header, &ipc.headers);
  return ipc;
}

namespace {

// Large enough that a big body takes few reads, small enough that a body past the limit is
// noticed soon after it.
constexpr std::size_t kBodyChunkBytes = 1024u * 1024u;

struct StreamUnref {
  void operator()(GInputStream* stream) const { g_object_unref(stream); }
};

struct BodyRead {
  std::unique_ptr<GInputStream, StreamUnref> stream;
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
  std::unique_ptr<BodyRead> read(static_cast<BodyRead*>(data));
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
  auto* read =
      new BodyRead{std::unique_ptr<GInputStream, StreamUnref>(stream), limit, std::move(done)};
  GTask* task = g_task_new(nullptr, nullptr, &on_read, read);
  g_task_set_task_data(task, read, nullptr);
  g_task_run_in_thread(task, &read_all);
  g_object_unref(task);
}

void read_body_async(WebKitURISchemeRequest* request, std::size_t limit, BodyDone done) {
  read_stream_async(webkit_uri_scheme_request_get_http_body(request), limit, std::move(done));
}

void finish_request(WebKitURISchemeRequest* request, HttpResponse response) {
  auto* body = new Bytes(std::move(response.body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer data) { delete static_cast<Bytes*>(data); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* answer =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(answer, static_cast<guint>(response.status),
                                        reason_of(response.status));
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
    if (name == "Content-Type") webkit_uri_scheme_response_set_content_type(answer, value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(answer, headers);
  webkit_uri_scheme_request_finish_with_response(request, answer);
  g_object_unref(answer);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace tv::shell::gtk
