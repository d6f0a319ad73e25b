// The minisign public-key and signature readers, and the check that uses them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/sets/updater/minisign.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tv::updater;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)decode_minisign_public_key(text);
  if (const auto signature = decode_minisign_signature(text)) {
    (void)verify_minisign({data, size}, MinisignPublicKey{signature->key_id, {}}, *signature);
  }
  // The Base64 forms the settings and the manifest carry, split at the first NUL.
  const auto nul = text.find('\0');
  if (nul != std::string_view::npos) {
    (void)verify_package_signature({data, size}, text.substr(0, nul), text.substr(nul + 1));
  }
  return 0;
}
