// The release manifest as an update server sends it: JSON text, then the manifest decoder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/core/json.hpp"
#include "shell/sets/updater/release_manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tv::updater;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The update check refuses deeper text before it parses (its test covers that).
  const auto body = tv::shell::parse_outside_json(text);
  if (!body) return 0;
  const auto manifest = decode_release_manifest(*body);
  if (!manifest) return 0;
  for (const char* platform : {"linux-x86_64", "windows-x86_64", "darwin-aarch64"})
    (void)package_for(*manifest, platform);
  (void)manifest->version.to_string();
  if (manifest->pub_date) (void)format_update_date(*manifest->pub_date);
  (void)strip_leading_v(text);
  return 0;
}
