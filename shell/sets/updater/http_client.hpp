#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "shell/core/result.hpp"

namespace tv::updater {

struct HttpOptions {
  std::string user_agent;
  // Only test builds set this; release builds trust the system's certificate store alone.
  std::optional<std::string> ca_file;
  bool allow_insecure_transport = false;
  std::uint64_t max_body_bytes = 0;  // 0: no limit
  // A transfer as a whole may take as long as it needs, but one that receives nothing for this
  // long (a server that accepted the connection and went silent) ends as a transport error.
  std::chrono::seconds stall_timeout{60};
  // The longest one wait for the network lasts: the silence is checked between waits, about
  // this often. A stop ends a wait at once.
  std::chrono::milliseconds poll_interval{1000};
  // Ends the transfer at once, wherever it is (connecting, waiting for an answer, mid-body), as a
  // transport error: the application is ending and its workers are being joined.
  std::stop_token stop;
};

struct HttpHead {
  long status = 0;
  std::string reason;
  std::optional<std::uint64_t> content_length;  // absent when missing or not an unsigned integer
};

struct HttpResponse {
  HttpHead head;
  std::vector<std::uint8_t> body;  // empty when the pieces went to a sink
};

// Receives each piece of the body as it arrives; return false to stop the transfer.
using BodySink = std::function<bool(const HttpHead&, std::span<const std::uint8_t>)>;

// One GET with the headers "Accept" and "User-Agent" and no other. Redirects are followed.
// An answer of any status is a value; the error is a transport error: no answer arrived, the
// server fell silent, the body exceeded the limit, or the stop was requested. With a sink the body
// is not collected.
shell::Result<HttpResponse> http_get(const std::string& url, const std::string& accept,
                                     const HttpOptions& options, const BodySink& sink = {});

// libcurl gives no reason phrase for HTTP/2; then the registered one is used.
std::string standard_reason_phrase(long status);

}  // namespace tv::updater
