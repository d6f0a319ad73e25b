/*
 * Decodes the release manifest JSON into a ReleaseManifest and picks the package for one platform.
 * decode_release_manifest reads the version (falling back to "name"), the optional notes and
 * pub_date, and then one of two package layouts. The first is a "platforms" object of per-platform
 * entries. The second, used when "platforms" is absent or null, is a url and signature at the top
 * level. Every url goes through normalize_url. package_for depends on decoding having set exactly
 * one of platforms and top_level.
 */
#include "shell/sets/updater/release_manifest.hpp"

#include "shell/sets/updater/endpoint_url.hpp"

namespace tv::updater {
namespace {

// A missing key and a JSON null both give an empty optional. Any other non-string type is an error
// naming the key and the type found.
shell::Result<std::optional<std::string>> optional_text(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string())
    return std::unexpected(std::string("invalid type for `") + key + "`: " + it->type_name() +
                           ", expected a string");
  return it->get<std::string>();
}

// Builds on optional_text, so null counts as missing: {"url": null} gives "missing field `url`".
shell::Result<std::string> required_text(const Json& object, const char* key) {
  auto value = optional_text(object, key);
  if (!value) return std::unexpected(value.error());
  if (!*value) return std::unexpected(std::string("missing field `") + key + "`");
  return **value;
}

shell::Result<std::string> package_url(const std::string& text) {
  auto url = normalize_url(text);
  if (!url) return std::unexpected("invalid value for `url`: " + url.error());
  return url;
}

shell::Result<PlatformEntry> decode_platform_entry(const std::string& key, const Json& entry) {
  if (!entry.is_object())
    return std::unexpected("invalid type for platform `" + key + "`: " + entry.type_name() +
                           ", expected an object");
  auto text = required_text(entry, "url");
  if (!text) return std::unexpected(text.error());
  auto url = package_url(*text);
  if (!url) return std::unexpected(url.error());
  auto signature = required_text(entry, "signature");
  if (!signature) return std::unexpected(signature.error());
  return PlatformEntry{std::move(*url), std::move(*signature)};
}

// Its missing-field messages name the updater response, unlike those for platform entries. Both
// url and signature are checked for presence before the url is normalized, so a missing signature
// is reported even when the url is malformed.
shell::Result<PlatformEntry> decode_top_level_package(const Json& json) {
  auto url = optional_text(json, "url");
  if (!url) return std::unexpected(url.error());
  if (!*url) return std::unexpected("the `url` field was not set on the updater response");
  auto signature = optional_text(json, "signature");
  if (!signature) return std::unexpected(signature.error());
  if (!*signature)
    return std::unexpected("the `signature` field was not set on the updater response");
  auto normal = package_url(**url);
  if (!normal) return std::unexpected(normal.error());
  return PlatformEntry{std::move(*normal), std::move(**signature)};
}

}  // namespace

// Removes every leading 'v', so "vv1.0.4" becomes "1.0.4", and a text of only 'v's becomes empty.
std::string_view strip_leading_v(std::string_view text) {
  while (!text.empty() && text.front() == 'v') text.remove_prefix(1);
  return text;
}

shell::Result<ReleaseManifest> decode_release_manifest(const Json& json) {
  if (!json.is_object())
    return std::unexpected(std::string("invalid type: ") + json.type_name() +
                           ", expected a release manifest object");
  ReleaseManifest m;
  m.raw = json;

  // "name" is consulted only when "version" is absent or null. A "version" of the wrong type is an
  // error and does not fall back.
  auto version = optional_text(json, "version");
  if (version && !*version) version = optional_text(json, "name");
  if (!version) return std::unexpected(version.error());
  if (!*version) return std::unexpected("missing field `version`");
  auto parsed = shell::parse_semver(strip_leading_v(**version));
  if (!parsed) return std::unexpected(parsed.error());
  m.version = std::move(*parsed);

  auto notes = optional_text(json, "notes");
  if (!notes) return std::unexpected(notes.error());
  m.notes = std::move(*notes);
  auto date = optional_text(json, "pub_date");
  if (!date) return std::unexpected(date.error());
  // pub_date stays empty when the field is absent or null. A present value must parse completely
  // or the whole manifest fails.
  if (*date) {
    auto time = parse_rfc3339(**date);
    if (!time) return std::unexpected("invalid value for `pub_date`: " + time.error());
    m.pub_date = *time;
  }

  // A non-null "platforms" decides the layout, and the top-level url and signature are then
  // ignored. The first bad entry fails the whole manifest.
  if (auto it = json.find("platforms"); it != json.end() && !it->is_null()) {
    if (!it->is_object())
      return std::unexpected(std::string("invalid type for `platforms`: ") + it->type_name() +
                             ", expected an object");
    std::map<std::string, PlatformEntry> platforms;
    for (const auto& [key, entry] : it->items()) {
      auto decoded = decode_platform_entry(key, entry);
      if (!decoded) return std::unexpected(decoded.error());
      platforms.emplace(key, std::move(*decoded));
    }
    m.platforms = std::move(platforms);
  } else {
    auto package = decode_top_level_package(json);
    if (!package) return std::unexpected(package.error());
    m.top_level = std::move(*package);
  }
  return m;
}

shell::Result<PlatformEntry> package_for(const ReleaseManifest& manifest,
                                         const std::string& platform_key) {
  // When platforms is absent, decode_release_manifest has set top_level, so this dereference holds
  // for decoded manifests.
  if (!manifest.platforms) return *manifest.top_level;
  auto it = manifest.platforms->find(platform_key);
  // When platforms is present there is no fallback to a top-level package, even if one is in the
  // JSON.
  if (it == manifest.platforms->end())
    return std::unexpected("the platform `" + platform_key +
                           "` was not found on the response `platforms` object");
  return it->second;
}

}  // namespace tv::updater
