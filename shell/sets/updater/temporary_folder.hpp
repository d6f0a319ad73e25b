#pragma once

#include <filesystem>

namespace tv::updater {

// A new, empty folder of its own inside the system's temporary folder (owner-only access).
std::filesystem::path makeNewTemporaryFolder();

}  // namespace tv::updater
