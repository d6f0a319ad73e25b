#include "shell/sets/updater/updater_settings.hpp"

#include "shell/sets/updater/endpoint_url.hpp"
#include "shell/sets/updater/updater_error.hpp"

namespace tv::updater {
namespace {

std::vector<std::string> readTextList(const Json& value, const char* key) {
  if (!value.is_array())
    throw UpdaterError(std::string("invalid updater settings: `") + key + "` must be a list");
  std::vector<std::string> out;
  for (const auto& item : value) {
    if (!item.is_string())
      throw UpdaterError(std::string("invalid updater settings: `") + key +
                         "` must hold only texts");
    out.push_back(item.get<std::string>());
  }
  return out;
}

InstallMode readInstallMode(const Json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "basicUi") return InstallMode::BasicUi;
    if (text == "quiet") return InstallMode::Quiet;
    if (text == "passive") return InstallMode::Passive;
  }
  throw UpdaterError(
      "invalid updater settings: `windows.installMode` must be one of \"basicUi\", \"quiet\" or "
      "\"passive\"");
}

}  // namespace

UpdaterSettings readUpdaterSettings(const Json& settings) {
  if (!settings.is_object()) throw UpdaterError("invalid updater settings: expected an object");
  UpdaterSettings out;
  if (auto it = settings.find("endpoints"); it != settings.end() && !it->is_null())
    out.endpoints = readTextList(*it, "endpoints");
  auto pubkey = settings.find("pubkey");
  if (pubkey == settings.end() || !pubkey->is_string())
    throw UpdaterError("invalid updater settings: `pubkey` is required and must be a text");
  out.pubkey = pubkey->get<std::string>();
  if (auto it = settings.find("windows"); it != settings.end() && !it->is_null()) {
    if (!it->is_object())
      throw UpdaterError("invalid updater settings: `windows` must be an object");
    if (auto mode = it->find("installMode"); mode != it->end() && !mode->is_null())
      out.installMode = readInstallMode(*mode);
    if (auto args = it->find("installerArgs"); args != it->end() && !args->is_null())
      out.installerArgs = readTextList(*args, "windows.installerArgs");
  }
  if (auto it = settings.find("dangerousInsecureTransportProtocol");
      it != settings.end() && !it->is_null()) {
    if (!it->is_boolean())
      throw UpdaterError(
          "invalid updater settings: `dangerousInsecureTransportProtocol` must be true or false");
    out.dangerousInsecureTransportProtocol = it->get<bool>();
  }
  return out;
}

void requireUsableEndpoints(const UpdaterSettings& settings) {
  if (settings.endpoints.empty()) throw UpdaterError("Updater does not have any endpoints set.");
  for (const auto& endpoint : settings.endpoints) {
    if (!settings.dangerousInsecureTransportProtocol && urlScheme(endpoint) != "https")
      throw UpdaterError(
          "The configured updater endpoint must use a secure protocol like `https`.");
  }
}

}  // namespace tv::updater
