// The release manifest as an update server sends it, read the way the update check reads it:
// the body as JSON, the manifest, the offer it makes and the record the page receives.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shell/sets/updater/update_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tv::updater;
  const std::vector<std::uint8_t> body(data, data + size);
  const auto json = parse_manifest_body(body);
  if (!json) return 0;
  const auto manifest = decode_release_manifest(*json);
  if (!manifest) return 0;
  for (const char* platform : {"linux-x86_64", "windows-x86_64", "darwin-aarch64"}) {
    const auto update = pending_update_of(*manifest, "1.0.3", platform);
    if (update && *update) (void)update_record(7, &**update).dump();
  }
  (void)strip_leading_v({reinterpret_cast<const char*>(data), size});
  return 0;
}
