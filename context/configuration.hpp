#pragma once

#include <string>

#include "shell/core/config.hpp"

namespace tv::context {

inline constexpr const char* kProductName = "Tolvane Ventrel";
inline constexpr const char* kVersion = "1.0.3";
inline constexpr const char* kIdentifier = "com.tolvane-ventrel.app";
inline constexpr const char* kDevUrl = "http://localhost:3000/";

// The compiled-in configuration; `dev_url` is parsed, and a text that does not parse ends the
// calling thread in a fatal stop.
tv::shell::Config build_configuration(const std::string& dev_url = kDevUrl);

}  // namespace tv::context
