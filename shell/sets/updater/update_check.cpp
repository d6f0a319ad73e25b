/*
 * Checks the configured endpoints for a newer release and describes the outcome as JSON.
 * check_for_update validates the settings and the current version, fills each endpoint's
 * placeholders and requests the endpoints in order. It stops at the first response that decodes
 * into a manifest. pending_update_of then compares versions and selects the platform package, and
 * update_record turns the result into the record the interface receives.
 */
#include "shell/sets/updater/update_check.hpp"

#include "shell/core/json.hpp"
#include "shell/sets/updater/endpoint_url.hpp"

namespace tv::updater {
namespace {

// 4 MiB (4194304 bytes), used only when the caller set no body limit of its own.
constexpr std::uint64_t kMaxManifestBytes = 4 * 1024 * 1024;

}  // namespace

shell::Result<Json> parse_manifest_body(const std::vector<std::uint8_t>& body) {
  // A server's JSON is outside input too: read in time linear in its size, and refused when it
  // nests without end.
  auto json = shell::read_outside_json({reinterpret_cast<const char*>(body.data()), body.size()},
                                       shell::kMaxJsonDepth);
  if (!json) return std::unexpected("error decoding response body: " + json.error().message);
  return std::move(*json);
}

shell::Result<std::optional<PendingUpdate>> check_for_update(const CheckInputs& inputs) {
  if (auto usable = require_usable_endpoints(inputs.settings); !usable)
    return std::unexpected(usable.error());
  // Parsed before any request so that a bad current version fails without network traffic;
  // pending_update_of parses it again.
  auto current = shell::parse_semver(inputs.current_version);
  if (!current) return std::unexpected(current.error());
  EndpointValues values{inputs.current_version, inputs.platform.target, inputs.platform.arch};
  HttpOptions http = inputs.http;
  http.allow_insecure_transport = inputs.settings.dangerous_insecure_transport_protocol;
  if (!http.max_body_bytes) http.max_body_bytes = kMaxManifestBytes;

  std::optional<std::string> remembered_error;
  std::optional<ReleaseManifest> manifest;
  for (const auto& endpoint : inputs.settings.endpoints) {
    auto url = fill_endpoint_placeholders(endpoint, values);
    // A placeholder failure ends the whole check at once instead of moving to the next endpoint.
    if (!url) return std::unexpected(url.error());
    auto response = http_get(*url, "application/json", http);
    if (!response) {
      // Stopped, the application is ending: no endpoint is asked after this one.
      if (http.stop.stop_requested()) return std::unexpected(response.error());
      remembered_error = response.error();  // a transport error: the next endpoint may answer
      continue;
    }
    const long status = response->head.status;
    // A non-2xx status is skipped without being remembered, and any error remembered earlier is
    // kept. If every endpoint answers this way, the result is the generic "Could not fetch" error.
    if (status < 200 || status > 299) continue;
    // 204 means no update and ends the check at once, without asking later endpoints.
    if (status == 204) return std::nullopt;
    auto body = parse_manifest_body(response->body);
    // JSON that cannot be parsed ends the check, while a manifest that parses but fails to decode
    // lets the next endpoint try.
    if (!body) return std::unexpected(body.error());
    auto decoded = decode_release_manifest(*body);
    if (!decoded) {
      remembered_error = decoded.error();
      continue;
    }
    manifest = std::move(*decoded);
    // A successful endpoint clears any errors remembered from earlier ones.
    remembered_error.reset();
    break;
  }
  if (remembered_error) return std::unexpected(*remembered_error);
  if (!manifest) return std::unexpected("Could not fetch a valid release JSON from the remote");
  return pending_update_of(*manifest, inputs.current_version, inputs.platform.key());
}

shell::Result<std::optional<PendingUpdate>> pending_update_of(const ReleaseManifest& manifest,
                                                              const std::string& current_version,
                                                              const std::string& platform_key) {
  auto current = shell::parse_semver(current_version);
  if (!current) return std::unexpected(current.error());
  // Only a strictly newer manifest version counts as an update. An equal or older one gives no
  // update, without looking up the platform package.
  if (shell::compare_with_build_metadata(manifest.version, *current) <= 0) return std::nullopt;

  auto package = package_for(manifest, platform_key);
  if (!package) return std::unexpected(package.error());
  PendingUpdate update;
  update.current_version = current_version;
  update.version = manifest.version.to_string();
  update.notes = manifest.notes;
  if (manifest.pub_date) update.date = format_update_date(*manifest.pub_date);
  update.package = std::move(*package);
  update.raw_json = manifest.raw;
  return update;
}

// Without an update the record is fixed: rid is null even when one is given, and both versions are
// empty strings. With an update, a missing rid, date or notes becomes null.
Json update_record(std::optional<std::uint32_t> rid, const PendingUpdate* update) {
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
  record["currentVersion"] = update->current_version;
  record["version"] = update->version;
  record["date"] = update->date ? Json(*update->date) : Json(nullptr);
  record["body"] = update->notes ? Json(*update->notes) : Json(nullptr);
  record["rawJson"] = update->raw_json;
  return record;
}

}  // namespace tv::updater
