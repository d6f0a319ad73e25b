/*
 * Turns the configuration's updater object into UpdaterSettings, checking the type of each key as
 * it goes. It also checks, as a separate step, whether the endpoints may be used. Keys that are
 * missing or null keep the defaults of UpdaterSettings. Each reading error becomes one text that
 * starts with "invalid updater settings: " through invalid().
 */
#include "shell/sets/updater/updater_settings.hpp"

#include "shell/sets/updater/endpoint_url.hpp"

namespace tv::updater {
namespace {

std::string invalid(std::string_view what) {
  return "invalid updater settings: " + std::string(what);
}

// Any item that is not a text rejects the whole list; for example, ["a", 1] fails rather than
// keeping "a".
shell::Result<std::vector<std::string>> read_text_list(const Json& value, const char* key) {
  if (!value.is_array())
    return std::unexpected(invalid(std::string("`") + key + "` must be a list"));
  std::vector<std::string> out;
  for (const auto& item : value) {
    if (!item.is_string())
      return std::unexpected(invalid(std::string("`") + key + "` must hold only texts"));
    out.push_back(item.get<std::string>());
  }
  return out;
}

// A value that is not a text and an unknown text such as "silent" both get the same error.
shell::Result<InstallMode> read_install_mode(const Json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "basicUi") return InstallMode::basic_ui;
    if (text == "quiet") return InstallMode::quiet;
    if (text == "passive") return InstallMode::passive;
  }
  return std::unexpected(
      invalid("`windows.installMode` must be one of \"basicUi\", \"quiet\" or \"passive\""));
}

shell::Result<void> read_windows_settings(const Json& windows, UpdaterSettings& out) {
  if (!windows.is_object()) return std::unexpected(invalid("`windows` must be an object"));
  if (auto mode = windows.find("installMode"); mode != windows.end() && !mode->is_null()) {
    auto read = read_install_mode(*mode);
    if (!read) return std::unexpected(read.error());
    out.install_mode = *read;
  }
  if (auto args = windows.find("installerArgs"); args != windows.end() && !args->is_null()) {
    auto read = read_text_list(*args, "windows.installerArgs");
    if (!read) return std::unexpected(read.error());
    out.installer_args = std::move(*read);
  }
  return {};
}

}  // namespace

shell::Result<UpdaterSettings> read_updater_settings(const Json& settings) {
  if (!settings.is_object()) return std::unexpected(invalid("expected an object"));
  UpdaterSettings out;
  // An empty list is accepted here; require_usable_endpoints refuses it later.
  if (auto it = settings.find("endpoints"); it != settings.end() && !it->is_null()) {
    auto endpoints = read_text_list(*it, "endpoints");
    if (!endpoints) return std::unexpected(endpoints.error());
    out.endpoints = std::move(*endpoints);
  }
  // pubkey is the one required key, so a missing value, null or anything that is not a text all
  // fail.
  auto pubkey = settings.find("pubkey");
  if (pubkey == settings.end() || !pubkey->is_string())
    return std::unexpected(invalid("`pubkey` is required and must be a text"));
  out.pubkey = pubkey->get<std::string>();
  if (auto it = settings.find("windows"); it != settings.end() && !it->is_null()) {
    if (auto read = read_windows_settings(*it, out); !read) return std::unexpected(read.error());
  }
  if (auto it = settings.find("dangerousInsecureTransportProtocol");
      it != settings.end() && !it->is_null()) {
    if (!it->is_boolean())
      return std::unexpected(invalid("`dangerousInsecureTransportProtocol` must be true or false"));
    out.dangerous_insecure_transport_protocol = it->get<bool>();
  }
  return out;
}

shell::Result<void> require_usable_endpoints(const UpdaterSettings& settings) {
  if (settings.endpoints.empty())
    return std::unexpected("Updater does not have any endpoints set.");
  for (const auto& endpoint : settings.endpoints) {
    if (settings.dangerous_insecure_transport_protocol) continue;
    auto scheme = url_scheme(endpoint);
    if (!scheme) return std::unexpected(scheme.error());
    if (*scheme != "https")
      return std::unexpected(
          "The configured updater endpoint must use a secure protocol like `https`.");
  }
  return {};
}

}  // namespace tv::updater
