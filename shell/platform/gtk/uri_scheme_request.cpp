#include "shell/platform/gtk/uri_scheme_request.hpp"

#include <libsoup/soup.h>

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

IpcRequest read_ipc_request(WebKitURISchemeRequest* request) {
  IpcRequest ipc;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  ipc.method = method ? method : "GET";
  const char* path = webkit_uri_scheme_request_get_path(request);
  ipc.path = path ? path : "";
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request))
    soup_message_headers_foreach(headers, &collect_header, &ipc.headers);

  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  if (!body) return ipc;
  std::uint8_t chunk[64 * 1024];
  while (true) {
    gsize got = 0;
    if (!g_input_stream_read_all(body, chunk, sizeof chunk, &got, nullptr, nullptr)) break;
    if (ipc.body.size() + got > kMaxCallBodyBytes) {
      ipc.body_too_large = true;
      ipc.body.clear();
      break;
    }
    ipc.body.insert(ipc.body.end(), chunk, chunk + got);
    if (got < sizeof chunk) break;
  }
  g_object_unref(body);
  return ipc;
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
