#include "shell/sets/updater/package_kind.hpp"

#include <algorithm>
#include <array>

#include "shell/sets/updater/updater_error.hpp"

namespace tv::updater {
namespace {

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> data, const std::array<std::uint8_t, N>& prefix) {
  return data.size() >= N && std::equal(prefix.begin(), prefix.end(), data.begin());
}

}  // namespace

PackageKind detectPackageKind(std::span<const std::uint8_t> p) {
  static constexpr std::array<std::uint8_t, 4> zipLocal{0x50, 0x4B, 0x03, 0x04};
  static constexpr std::array<std::uint8_t, 4> zipEmpty{0x50, 0x4B, 0x05, 0x06};
  static constexpr std::array<std::uint8_t, 4> zipSpanned{0x50, 0x4B, 0x07, 0x08};
  static constexpr std::array<std::uint8_t, 8> zipSpannedMarker{0x50, 0x4B, 0x30, 0x30,
                                                                0x50, 0x4B, 0x03, 0x04};
  static constexpr std::array<std::uint8_t, 2> mz{'M', 'Z'};
  static constexpr std::array<std::uint8_t, 8> compoundFile{0xD0, 0xCF, 0x11, 0xE0,
                                                            0xA1, 0xB1, 0x1A, 0xE1};
  if (startsWith(p, zipLocal) || startsWith(p, zipEmpty) || startsWith(p, zipSpanned) ||
      startsWith(p, zipSpannedMarker))
    return PackageKind::Zip;
  if (startsWith(p, mz)) return PackageKind::InstallerProgram;
  if (startsWith(p, compoundFile)) return PackageKind::WindowsInstallerPackage;
  throw UpdaterError("invalid updater binary format");
}

}  // namespace tv::updater
