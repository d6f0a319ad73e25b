#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "shell/core/result.hpp"

namespace tv::updater {

// True for an entry name that stays inside the folder it is unpacked into.
bool is_contained_entry_name(std::string_view name);

// Unpacks the whole archive into a new temporary folder and returns the folder.
// Every entry name is checked first, so a name that is absolute or climbs out with ".."
// refuses the archive before anything is written. `maxUnpackedBytes` bounds the total.
shell::Result<std::filesystem::path> unpack_zip_into_new_temporary_folder(
    std::span<const std::uint8_t> archive, std::uint64_t max_unpacked_bytes);

}  // namespace tv::updater
