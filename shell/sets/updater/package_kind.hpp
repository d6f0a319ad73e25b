#pragma once

#include <cstdint>
#include <span>

#include "shell/core/result.hpp"

namespace tv::updater {

enum class PackageKind { zip, installer_program, windows_installer_package };

// Recognises the package by its leading bytes; anything else is
// "invalid updater binary format".
shell::Result<PackageKind> detect_package_kind(std::span<const std::uint8_t> package);

}  // namespace tv::updater
