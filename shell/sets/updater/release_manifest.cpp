#include "shell/sets/updater/release_manifest.hpp"

#include "shell/sets/updater/endpoint_url.hpp"
#include "shell/sets/updater/updater_error.hpp"

namespace tv::updater {
namespace {

std::optional<std::string> optionalText(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string())
    throw UpdaterError(std::string("invalid type for `") + key + "`: " + it->type_name() +
                       ", expected a string");
  return it->get<std::string>();
}

std::string requiredText(const Json& object, const char* key) {
  auto value = optionalText(object, key);
  if (!value) throw UpdaterError(std::string("missing field `") + key + "`");
  return *value;
}

std::string packageUrl(const std::string& text) {
  try {
    return normalizeUrl(text);
  } catch (const UpdaterError& e) {
    throw UpdaterError(std::string("invalid value for `url`: ") + e.what());
  }
}

PlatformEntry decodePlatformEntry(const std::string& key, const Json& entry) {
  if (!entry.is_object())
    throw UpdaterError("invalid type for platform `" + key + "`: " + entry.type_name() +
                       ", expected an object");
  return PlatformEntry{packageUrl(requiredText(entry, "url")), requiredText(entry, "signature")};
}

}  // namespace

ReleaseManifest decodeReleaseManifest(const Json& json) {
  if (!json.is_object())
    throw UpdaterError(std::string("invalid type: ") + json.type_name() +
                       ", expected a release manifest object");
  ReleaseManifest m;
  m.raw = json;

  auto version = optionalText(json, "version");
  if (!version) version = optionalText(json, "name");
  if (!version) throw UpdaterError("missing field `version`");
  m.version = SemVer::parse(stripLeadingV(*version));

  m.notes = optionalText(json, "notes");
  if (auto date = optionalText(json, "pub_date")) {
    try {
      m.pubDate = Rfc3339Time::parse(*date);
    } catch (const UpdaterError& e) {
      throw UpdaterError(std::string("invalid value for `pub_date`: ") + e.what());
    }
  }

  if (auto it = json.find("platforms"); it != json.end() && !it->is_null()) {
    if (!it->is_object())
      throw UpdaterError(std::string("invalid type for `platforms`: ") + it->type_name() +
                         ", expected an object");
    std::map<std::string, PlatformEntry> platforms;
    for (const auto& [key, entry] : it->items())
      platforms.emplace(key, decodePlatformEntry(key, entry));
    m.platforms = std::move(platforms);
  } else {
    auto url = optionalText(json, "url");
    if (!url) throw UpdaterError("the `url` field was not set on the updater response");
    auto signature = optionalText(json, "signature");
    if (!signature) throw UpdaterError("the `signature` field was not set on the updater response");
    m.topLevel = PlatformEntry{packageUrl(*url), *signature};
  }
  return m;
}

PlatformEntry packageFor(const ReleaseManifest& manifest, const std::string& platformKey) {
  if (!manifest.platforms) return *manifest.topLevel;
  auto it = manifest.platforms->find(platformKey);
  if (it == manifest.platforms->end())
    throw UpdaterError("the platform `" + platformKey +
                       "` was not found on the response `platforms` object");
  return it->second;
}

}  // namespace tv::updater
