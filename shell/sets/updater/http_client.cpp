/*
 * Performs one HTTP GET through libcurl and turns its outcome into a response or a transport
 * error. The header, body and progress callbacks share one Transfer record: on_header parses the
 * status line and Content-Length, on_body enforces the byte limit and collects the body or feeds a
 * sink, and on_progress flags a stall. perform drives the easy handle on a multi handle of its own
 * so that a stop can wake it. http_get then ranks the flags and libcurl's code into one result.
 */
#include "shell/sets/updater/http_client.hpp"

#include <curl/curl.h>

#include <charconv>
#include <chrono>
#include <memory>
#include <mutex>
#include <stop_token>

namespace tv::updater {
namespace {

// libcurl's global setup must run before any handle is made; call_once runs it a single time,
// whichever thread calls first.
void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

// Shared state of one transfer. Its address is the user data of every callback, so it must outlive
// perform. Each header or body piece moves last_arrival, and the flags tell http_get which
// callback ended the transfer.
struct Transfer {
  HttpHead head;
  std::vector<std::uint8_t> body;
  const BodySink* sink = nullptr;
  std::uint64_t received = 0;
  std::uint64_t limit = 0;
  bool over_limit = false;
  bool stopped_by_sink = false;
  std::chrono::steady_clock::duration stall_timeout{};
  std::chrono::steady_clock::time_point last_arrival = std::chrono::steady_clock::now();
  bool stalled = false;
};

std::string trim(std::string_view s) {
  while (!s.empty() &&
         (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return std::string(s);
}

bool starts_with_no_case(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char a = s[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// Accepts only a whole run of decimal digits that fits in 64 bits: "", "12a", "-1" and overflowing
// text give nullopt.
std::optional<std::uint64_t> parse_unsigned(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  t->last_arrival = std::chrono::steady_clock::now();
  std::string_view line(data, size * count);
  // For "HTTP/1.1 404 Not Found\r\n" the trimmed line has blanks at 8 and 12, giving status 404
  // and reason "Not Found". "HTTP/2 200" has no second blank, so the reason stays empty for
  // http_get to fill.
  if (starts_with_no_case(line, "HTTP/")) {
    // Each response of a redirect chain starts afresh.
    t->head = HttpHead{};
    std::string status = trim(line);
    auto sp1 = status.find(' ');
    if (sp1 != std::string::npos) {
      auto sp2 = status.find(' ', sp1 + 1);
      std::string code =
          status.substr(sp1 + 1, sp2 == std::string::npos ? std::string::npos : sp2 - sp1 - 1);
      if (auto v = parse_unsigned(code)) t->head.status = static_cast<long>(*v);
      if (sp2 != std::string::npos) t->head.reason = trim(std::string_view(status).substr(sp2 + 1));
    }
  } else if (starts_with_no_case(line, "content-length:")) {
    // 15 is the length of "content-length:"; a value that isn't a plain number gives nullopt.
    t->head.content_length = parse_unsigned(trim(line.substr(15)));
  }
  return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  t->last_arrival = std::chrono::steady_clock::now();
  size_t n = size * count;
  t->received += n;
  // Chunked answers carry no length up front, so the limit is kept here.
  if (t->limit && t->received > t->limit) {
    // With limit 100 and pieces of 60 and 50, received reaches 110 and the second piece is neither
    // stored nor passed to the sink.
    t->over_limit = true;
    return CURL_WRITEFUNC_ERROR;
  }
  auto bytes = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data), n);
  if (t->sink && *t->sink) {
    if (!(*t->sink)(t->head, bytes)) {
      // The flag lets http_get treat libcurl's resulting write error as a normal end, returning
      // the head with an empty body.
      t->stopped_by_sink = true;
      return CURL_WRITEFUNC_ERROR;
    }
  } else {
    t->body.insert(t->body.end(), bytes.begin(), bytes.end());
  }
  return n;
}

// libcurl calls this after each wait for the network, so also while nothing arrives.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // With stall_timeout 60 s, the transfer goes on while the last piece is under 60 s old.
  // Returning non-zero makes libcurl abort it, and stalled tells http_get why.
  if (std::chrono::steady_clock::now() - t->last_arrival < t->stall_timeout) return 0;
  t->stalled = true;
  return 1;
}

// How the transfer ended: libcurl's code, or a stop, or a failure of the multi handle itself.
struct Performed {
  CURLcode code = CURLE_OK;
  bool stopped = false;
  std::string multi_error;
};

// The transfer on a multi handle of its own: its wait for the network is what a stop request
// wakes, so the transfer ends at once instead of at libcurl's next progress call.
Performed perform(CURL* c, const std::stop_token& stop, std::chrono::milliseconds poll_interval) {
  Performed done;
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!multi) {
    done.multi_error = "could not create the HTTP client";
    return done;
  }
  if (CURLMcode added = curl_multi_add_handle(multi.get(), c); added != CURLM_OK) {
    done.multi_error = curl_multi_strerror(added);
    return done;
  }
  {
    // A stop from another thread wakes curl_multi_poll; a stop requested earlier runs the callback
    // at once, and the check below catches it. Its scope closes before the handle is removed and
    // the multi handle freed, so the callback never reaches a freed handle.
    std::stop_callback wake(stop, [m = multi.get()] { curl_multi_wakeup(m); });
    for (;;) {
      if (stop.stop_requested()) {
        done.stopped = true;
        break;
      }
      int running = 0;
      CURLMcode step = curl_multi_perform(multi.get(), &running);
      if (step == CURLM_OK && !running) {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
          if (message->msg == CURLMSG_DONE) done.code = message->data.result;
        break;
      }
      if (step == CURLM_OK)
        step = curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(poll_interval.count()),
                               nullptr);
      // A failed perform or poll ends the loop with the multi error text instead of a transfer
      // code.
      if (step != CURLM_OK) {
        done.multi_error = curl_multi_strerror(step);
        break;
      }
    }
  }
  curl_multi_remove_handle(multi.get(), c);
  return done;
}

}  // namespace

// Only the statuses listed have a phrase; any other gives an empty string.
std::string standard_reason_phrase(long status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 408:
      return "Request Timeout";
    case 410:
      return "Gone";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      return "";
  }
}

shell::Result<HttpResponse> http_get(const std::string& url, const std::string& accept,
                                     const HttpOptions& options, const BodySink& sink) {
  init_curl_once();
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl)
    return std::unexpected("error sending request for url (" + url +
                           "): could not create the HTTP client");
  CURL* c = curl.get();

  Transfer t;
  t.sink = &sink;
  t.limit = options.max_body_bytes;
  char errors[CURL_ERROR_SIZE] = {};

  std::unique_ptr<curl_slist, ListDeleter> headers;
  // curl_slist_append returns the list's head, which is the same pointer after the first append.
  // Ownership is therefore released before reset, which would otherwise free the list it just
  // grew. On failure the call returns null and the list stays as it was.
  auto add = [&](const std::string& h) {
    curl_slist* next = curl_slist_append(headers.get(), h.c_str());
    if (next) {
      (void)headers.release();
      headers.reset(next);
    }
  };
  add("Accept: " + accept);
  add("Expect:");  // curl's own extra header stays out

  // Redirects get the same set, so a redirect can lead to plain http only when insecure transport
  // is allowed.
  const char* protocols = options.allow_insecure_transport ? "http,https" : "https";
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_USERAGENT, options.user_agent.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  if (options.ca_file) curl_easy_setopt(c, CURLOPT_CAINFO, options.ca_file->c_str());
  // No limit on the whole transfer; only silence ends it, from the start of the connection on.
  const long stall = static_cast<long>(options.stall_timeout.count());
  t.stall_timeout = options.stall_timeout;
  // The connect phase gets the same bound in seconds, 60 by default; progress reporting must be on
  // for on_progress to be called.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, stall);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);

  t.last_arrival = std::chrono::steady_clock::now();
  const Performed performed = perform(c, options.stop, options.poll_interval);
  // A stop outranks everything, then a multi failure, then the body limit. The limit comes before
  // rc because exceeding it also ends in a libcurl write error.
  if (performed.stopped)
    return std::unexpected("error sending request for url (" + url +
                           "): the transfer was stopped because the application is ending");
  if (!performed.multi_error.empty())
    return std::unexpected("error sending request for url (" + url + "): " + performed.multi_error);
  const CURLcode rc = performed.code;
  if (t.over_limit)
    return std::unexpected("the answer of " + url + " is larger than the limit of " +
                           std::to_string(options.max_body_bytes) + " bytes");
  if (rc != CURLE_OK && !t.stopped_by_sink) {
    std::string detail = errors[0] ? trim(errors) : curl_easy_strerror(rc);
    // A stall abort and a connect timeout read alike, e.g. "nothing was received for 60 seconds".
    if (t.stalled || rc == CURLE_OPERATION_TIMEDOUT)
      detail = "nothing was received for " + std::to_string(stall) + " seconds";
    return std::unexpected("error sending request for url (" + url + "): " + detail);
  }
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // libcurl's status, when non-zero, replaces the parsed one; the reason is looked up only when
  // the status line carried none.
  if (status) t.head.status = status;
  if (t.head.reason.empty()) t.head.reason = standard_reason_phrase(t.head.status);
  return HttpResponse{std::move(t.head), std::move(t.body)};
}

}  // namespace tv::updater
