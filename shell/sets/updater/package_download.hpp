#pragma once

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

// Downloads the package into memory, sending "Started" before the first piece's "Progress",
// one "Progress" per piece and "Finished" after the last. A status outside 200-299 fails with
// "Download request failed with status: " and the code with its reason.
shell::Result<std::vector<std::uint8_t>> download_package(const std::string& url,
                                                          const HttpOptions& options,
                                                          const ProgressSend& send);

}  // namespace tv::updater
