// The minisign public-key and signature readers, and the check that uses them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/sets/updater/minisign.hpp"
#include "shell/sets/updater/updater_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tv::updater;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)decodeMinisignPublicKey(text);
  } catch (const UpdaterError&) {
  }
  try {
    const MinisignSignature signature = decodeMinisignSignature(text);
    verifyMinisign({data, size}, MinisignPublicKey{signature.keyId, {}}, signature);
  } catch (const UpdaterError&) {
  }
  // The Base64 forms the settings and the manifest carry, split at the first NUL.
  const auto nul = text.find('\0');
  if (nul != std::string_view::npos) {
    try {
      verifyPackageSignature({data, size}, text.substr(0, nul), text.substr(nul + 1));
    } catch (const UpdaterError&) {
    }
  }
  return 0;
}
