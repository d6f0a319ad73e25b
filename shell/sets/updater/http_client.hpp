#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tv::updater {

struct HttpOptions {
  std::string userAgent;
  // Only test builds set this; release builds trust the system's certificate store alone.
  std::optional<std::string> caFile;
  bool allowInsecureTransport = false;
  std::uint64_t maxBodyBytes = 0;  // 0: no limit
  // A transfer as a whole may take as long as it needs, but one that receives nothing for this
  // long (a server that accepted the connection and went silent) ends as a transport error.
  std::chrono::seconds stallTimeout{60};
};

struct HttpHead {
  long status = 0;
  std::string reason;
  std::optional<std::uint64_t> contentLength;  // absent when missing or not an unsigned integer
};

struct HttpResponse {
  HttpHead head;
  std::vector<std::uint8_t> body;  // empty when the pieces went to a sink
};

// Receives each piece of the body as it arrives; return false to stop the transfer.
using BodySink = std::function<bool(const HttpHead&, std::span<const std::uint8_t>)>;

// One GET with the headers "Accept" and "User-Agent" and no other. Redirects are followed.
// Throws TransportError when no answer arrives or the body exceeds the limit; an answer
// of any status is returned. With a sink the body is not collected.
HttpResponse httpGet(const std::string& url, const std::string& accept, const HttpOptions& options,
                     const BodySink& sink = {});

// libcurl gives no reason phrase for HTTP/2; then the registered one is used.
std::string standardReasonPhrase(long status);

}  // namespace tv::updater
