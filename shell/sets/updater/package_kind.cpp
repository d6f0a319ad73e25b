/*
 * Identifies an update package's kind by comparing its first bytes against fixed prefixes, and
 * returns an error for anything it does not recognise.
 */
#include "shell/sets/updater/package_kind.hpp"

#include <algorithm>
#include <array>

namespace tv::updater {
namespace {

// Returns false for data shorter than the prefix, so an empty package matches nothing and ends in
// the format error.
template <std::size_t N>
bool starts_with(std::span<const std::uint8_t> data, const std::array<std::uint8_t, N>& prefix) {
  return data.size() >= N && std::equal(prefix.begin(), prefix.end(), data.begin());
}

}  // namespace

shell::Result<PackageKind> detect_package_kind(std::span<const std::uint8_t> p) {
  static constexpr std::array<std::uint8_t, 4> zip_local{0x50, 0x4B, 0x03, 0x04};
  static constexpr std::array<std::uint8_t, 4> zip_empty{0x50, 0x4B, 0x05, 0x06};
  static constexpr std::array<std::uint8_t, 4> zip_spanned{0x50, 0x4B, 0x07, 0x08};
  static constexpr std::array<std::uint8_t, 8> zip_spanned_marker{0x50, 0x4B, 0x30, 0x30,
                                                                  0x50, 0x4B, 0x03, 0x04};
  static constexpr std::array<std::uint8_t, 2> mz{'M', 'Z'};
  static constexpr std::array<std::uint8_t, 8> compound_file{0xD0, 0xCF, 0x11, 0xE0,
                                                             0xA1, 0xB1, 0x1A, 0xE1};
  // The four zip prefixes are tested first, then "mz", then compound_file; the first group that
  // matches decides the kind.
  if (starts_with(p, zip_local) || starts_with(p, zip_empty) || starts_with(p, zip_spanned) ||
      starts_with(p, zip_spanned_marker))
    return PackageKind::zip;
  if (starts_with(p, mz)) return PackageKind::installer_program;
  if (starts_with(p, compound_file)) return PackageKind::windows_installer_package;
  return std::unexpected("invalid updater binary format");
}

}  // namespace tv::updater
