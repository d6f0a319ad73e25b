#include "shell/sets/updater/package_download.hpp"

#include "shell/sets/updater/updater_error.hpp"

namespace tv::updater {
namespace {

bool isSuccess(long status) { return status >= 200 && status <= 299; }

}  // namespace

Json startedMessage(std::optional<std::uint64_t> contentLength) {
  Json data = Json::object();
  data["contentLength"] = contentLength ? Json(*contentLength) : Json(nullptr);
  return Json{{"event", "Started"}, {"data", data}};
}

Json progressMessage(std::uint64_t chunkLength) {
  return Json{{"event", "Progress"}, {"data", Json{{"chunkLength", chunkLength}}}};
}

Json finishedMessage() { return Json{{"event", "Finished"}}; }

std::vector<std::uint8_t> downloadPackage(const std::string& url, const HttpOptions& options,
                                          const ProgressSend& send) {
  std::vector<std::uint8_t> package;
  bool started = false;
  BodySink sink = [&](const HttpHead& head, std::span<const std::uint8_t> piece) {
    if (!isSuccess(head.status)) return false;  // an error page is no package
    if (!started) {
      send(startedMessage(head.contentLength));
      started = true;
    }
    package.insert(package.end(), piece.begin(), piece.end());
    send(progressMessage(piece.size()));
    return true;
  };
  HttpResponse response = httpGet(url, "application/octet-stream", options, sink);
  if (!isSuccess(response.head.status)) {
    std::string status = std::to_string(response.head.status);
    if (!response.head.reason.empty()) status += " " + response.head.reason;
    throw UpdaterError("Download request failed with status: " + status);
  }
  send(finishedMessage());
  return package;
}

}  // namespace tv::updater
