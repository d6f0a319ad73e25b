#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tv::shell::platform {

// The running program's own command-line arguments, without the program path.
std::vector<std::string> own_command_line_arguments();

// The path of the running program's executable; none when the system does not tell it.
std::optional<std::string> own_executable_path();

}  // namespace tv::shell::platform
