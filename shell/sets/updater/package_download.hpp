#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/sets/updater/http_client.hpp"
#include "shell/sets/updater/updater_json.hpp"

namespace tv::updater {

Json startedMessage(std::optional<std::uint64_t> contentLength);
Json progressMessage(std::uint64_t chunkLength);
Json finishedMessage();

using ProgressSend = std::function<void(Json)>;

// Downloads the package into memory, sending "Started" before the first piece's "Progress",
// one "Progress" per piece and "Finished" after the last. A status outside 200-299 fails with
// "Download request failed with status: " and the code with its reason.
std::vector<std::uint8_t> downloadPackage(const std::string& url, const HttpOptions& options,
                                          const ProgressSend& send);

}  // namespace tv::updater
