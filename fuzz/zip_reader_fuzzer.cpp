// The zip reader: an update package unpacked into a temporary folder of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "shell/sets/updater/updater_error.hpp"
#include "shell/sets/updater/zip_unpack.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tv::updater;
  (void)isContainedEntryName({reinterpret_cast<const char*>(data), size});
  try {
    const std::filesystem::path folder = unpackZipIntoNewTemporaryFolder({data, size}, 1u << 20);
    // Nothing lands outside the new folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      const auto relative = entry.path().lexically_relative(folder);
      if (relative.empty() || *relative.begin() == "..") std::abort();
    }
    std::filesystem::remove_all(folder);
  } catch (const UpdaterError&) {
  }
  return 0;
}
