#include "shell/sets/updater/update_check.hpp"

#include "shell/sets/updater/endpoint_url.hpp"
#include "shell/sets/updater/updater_error.hpp"

namespace tv::updater {
namespace {

constexpr std::uint64_t kMaxManifestBytes = 4 * 1024 * 1024;

}  // namespace

std::optional<PendingUpdate> checkForUpdate(const CheckInputs& inputs) {
  requireUsableEndpoints(inputs.settings);
  SemVer current = SemVer::parse(inputs.currentVersion);
  EndpointValues values{inputs.currentVersion, inputs.platform.target, inputs.platform.arch};
  HttpOptions http = inputs.http;
  http.allowInsecureTransport = inputs.settings.dangerousInsecureTransportProtocol;
  if (!http.maxBodyBytes) http.maxBodyBytes = kMaxManifestBytes;

  std::optional<std::string> rememberedError;
  std::optional<ReleaseManifest> manifest;
  for (const auto& endpoint : inputs.settings.endpoints) {
    std::string url = fillEndpointPlaceholders(endpoint, values);
    HttpResponse response;
    try {
      response = httpGet(url, "application/json", http);
    } catch (const TransportError& e) {
      rememberedError = e.what();
      continue;
    }
    long status = response.head.status;
    if (status < 200 || status > 299) continue;
    if (status == 204) return std::nullopt;
    Json body;
    try {
      body = Json::parse(response.body.begin(), response.body.end());
    } catch (const Json::parse_error& e) {
      throw UpdaterError(std::string("error decoding response body: ") + e.what());
    }
    try {
      manifest = decodeReleaseManifest(body);
      rememberedError.reset();
      break;
    } catch (const UpdaterError& e) {
      rememberedError = e.what();
    }
  }
  if (rememberedError) throw UpdaterError(*rememberedError);
  if (!manifest) throw UpdaterError("Could not fetch a valid release JSON from the remote");

  if (compareVersions(manifest->version, current) <= 0) return std::nullopt;

  PendingUpdate update;
  update.currentVersion = inputs.currentVersion;
  update.version = manifest->version.toString();
  update.notes = manifest->notes;
  if (manifest->pubDate) update.date = formatUpdateDate(*manifest->pubDate);
  update.package = packageFor(*manifest, inputs.platform.key());
  update.rawJson = manifest->raw;
  return update;
}

Json updateRecord(std::optional<std::uint32_t> rid, const PendingUpdate* update) {
  Json record = Json::object();
  if (!update) {
    record["rid"] = nullptr;
    record["available"] = false;
    record["currentVersion"] = "";
    record["version"] = "";
    record["date"] = nullptr;
    record["body"] = nullptr;
    record["rawJson"] = nullptr;
    return record;
  }
  record["rid"] = rid ? Json(*rid) : Json(nullptr);
  record["available"] = true;
  record["currentVersion"] = update->currentVersion;
  record["version"] = update->version;
  record["date"] = update->date ? Json(*update->date) : Json(nullptr);
  record["body"] = update->notes ? Json(*update->notes) : Json(nullptr);
  record["rawJson"] = update->rawJson;
  return record;
}

}  // namespace tv::updater
