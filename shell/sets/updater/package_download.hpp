#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/sets/updater/http_client.hpp"
#include "shell/sets/updater/updater_json.hpp"

namespace tv::updater {

Json started_message(std::optional<std::uint64_t> content_length);
Json progress_message(std::uint64_t chunk_length);
Json finished_message();

using ProgressSend = std::function<void(Json)>;

// How often "Progress" may be sent. A server can send a package in one-byte pieces; the page
// needs a few messages a second, not one per piece.
struct ProgressPace {
  std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;
  std::chrono::milliseconds interval{200};
};

// Sums received pieces into "Progress" messages: the first piece at once, then at most one
// message per interval, and whatever is left on `flush`. The reported lengths add up to the
// bytes received.
class ProgressCoalescer {
 public:
  ProgressCoalescer(const ProgressSend& send, const ProgressPace& pace)
      : send_(send), pace_(pace) {}

  void add(std::uint64_t length);
  void flush();

 private:
  const ProgressSend& send_;
  const ProgressPace& pace_;
  std::uint64_t unsent_ = 0;
  std::optional<std::chrono::steady_clock::time_point> last_sent_;
};

// Downloads the package into memory, sending "Started" before the first "Progress", the
// received lengths in "Progress" messages paced by `pace`, and "Finished" after the last. A
// status outside 200-299 fails with "Download request failed with status: " and the code with
// its reason.
shell::Result<std::vector<std::uint8_t>> download_package(const std::string& url,
                                                          const HttpOptions& options,
                                                          const ProgressSend& send,
                                                          const ProgressPace& pace = {});

}  // namespace tv::updater
