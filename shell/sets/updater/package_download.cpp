/*
 * Downloads an update package into memory and reports progress as JSON event messages.
 * download_package gives http_get a sink that sends "Started" on the first piece arriving with a
 * 2xx status, appends every such piece to the buffer and passes its size to a ProgressCoalescer,
 * which batches "Progress" messages using the pace's clock. After the request the coalescer is
 * flushed. A failing transport or status then becomes an error, and only a successful download
 * ends with "Finished".
 */
#include "shell/sets/updater/package_download.hpp"

namespace tv::updater {
namespace {

bool is_success(long status) { return status >= 200 && status <= 299; }

}  // namespace

// contentLength is JSON null when the length is not known, so the key is always present.
Json started_message(std::optional<std::uint64_t> content_length) {
  Json data = Json::object();
  data["contentLength"] = content_length ? Json(*content_length) : Json(nullptr);
  return Json{{"event", "Started"}, {"data", data}};
}

Json progress_message(std::uint64_t chunk_length) {
  return Json{{"event", "Progress"}, {"data", Json{{"chunkLength", chunk_length}}}};
}

Json finished_message() { return Json{{"event", "Finished"}}; }

// The first call sends at once because last_sent_ is empty, and later calls only accumulate until
// interval has passed. With 200 ms, pieces at 0, 50 and 250 ms produce two messages: the first
// piece alone, then the 50 and 250 ms pieces summed.
void ProgressCoalescer::add(std::uint64_t length) {
  unsent_ += length;
  const auto now = pace_.clock();
  if (last_sent_ && now - *last_sent_ < pace_.interval) return;
  send_(progress_message(unsent_));
  unsent_ = 0;
  last_sent_ = now;
}

// Sends nothing when no bytes are pending, so no zero-length "Progress" appears. last_sent_ is
// left as it was.
void ProgressCoalescer::flush() {
  if (unsent_ == 0) return;
  send_(progress_message(unsent_));
  unsent_ = 0;
}

shell::Result<std::vector<std::uint8_t>> download_package(const std::string& url,
                                                          const HttpOptions& options,
                                                          const ProgressSend& send,
                                                          const ProgressPace& pace) {
  std::vector<std::uint8_t> package;
  bool started = false;
  ProgressCoalescer progress(send, pace);
  // The sink captures package, started and progress by reference; all three are locals of this
  // call and live past http_get.
  BodySink sink = [&](const HttpHead& head, std::span<const std::uint8_t> piece) {
    if (!is_success(head.status)) return false;  // an error page is no package
    if (!started) {
      send(started_message(head.content_length));
      started = true;
    }
    package.insert(package.end(), piece.begin(), piece.end());
    progress.add(piece.size());
    return true;
  };
  auto response = http_get(url, "application/octet-stream", options, sink);
  // What came in before a failure is reported too, so the lengths add up to what was received.
  progress.flush();
  if (!response) return std::unexpected(response.error());
  if (!is_success(response->head.status)) {
    std::string status = std::to_string(response->head.status);
    if (!response->head.reason.empty()) status += " " + response->head.reason;
    return std::unexpected("Download request failed with status: " + status);
  }
  send(finished_message());
  return package;
}

}  // namespace tv::updater
