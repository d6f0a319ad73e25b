#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace tv::updater {

// True for an entry name that stays inside the folder it is unpacked into.
bool isContainedEntryName(std::string_view name);

// Unpacks the whole archive into a new temporary folder and returns the folder.
// Every entry name is checked first, so a name that is absolute or climbs out with ".."
// refuses the archive before anything is written. `maxUnpackedBytes` bounds the total.
std::filesystem::path unpackZipIntoNewTemporaryFolder(std::span<const std::uint8_t> archive,
                                                      std::uint64_t maxUnpackedBytes);

}  // namespace tv::updater
