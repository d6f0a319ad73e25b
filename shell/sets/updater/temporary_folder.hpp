#pragma once

#include <filesystem>

#include "shell/core/result.hpp"

namespace tv::updater {

// A new, empty folder of its own inside the system's temporary folder (owner-only access).
shell::Result<std::filesystem::path> make_new_temporary_folder();

}  // namespace tv::updater
