#pragma once

#include <cstdint>
#include <span>

namespace tv::updater {

enum class PackageKind { Zip, InstallerProgram, WindowsInstallerPackage };

// Recognises the package by its leading bytes; throws UpdaterError
// "invalid updater binary format" for anything else.
PackageKind detectPackageKind(std::span<const std::uint8_t> package);

}  // namespace tv::updater
