#pragma once

#include <string>

#include "shell/core/package_info.hpp"

namespace tv::context {

// Name and version as the application reports them; a version text that does not parse ends
// the calling thread in a fatal stop.
tv::shell::PackageInfo build_package_info(const std::string& version_text);

}  // namespace tv::context
