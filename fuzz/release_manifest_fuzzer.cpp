// The release manifest as an update server sends it: JSON text, then the manifest decoder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/core/json.hpp"
#include "shell/sets/updater/release_manifest.hpp"
#include "shell/sets/updater/updater_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto body = tv::shell::parse_outside_json(text);
  if (!body) return 0;
  try {
    const auto manifest = tv::updater::decodeReleaseManifest(*body);
    for (const char* platform : {"linux-x86_64", "windows-x86_64", "darwin-aarch64"}) {
      try {
        (void)tv::updater::packageFor(manifest, platform);
      } catch (const tv::updater::UpdaterError&) {
      }
    }
    (void)manifest.version.toString();
    if (manifest.pubDate) (void)tv::updater::formatUpdateDate(*manifest.pubDate);
  } catch (const tv::updater::UpdaterError&) {
  }
  return 0;
}
