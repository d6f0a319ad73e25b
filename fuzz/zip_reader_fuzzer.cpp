// The zip reader: an update package unpacked into a temporary folder of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "shell/sets/updater/zip_unpack.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tv::updater;
  (void)is_contained_entry_name({reinterpret_cast<const char*>(data), size});
  const auto folder = unpack_zip_into_new_temporary_folder({data, size}, 1u << 20);
  if (!folder) return 0;
  // Nothing lands outside the new folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(*folder)) {
    const auto relative = entry.path().lexically_relative(*folder);
    if (relative.empty() || *relative.begin() == "..") std::abort();
  }
  std::filesystem::remove_all(*folder);
  return 0;
}
