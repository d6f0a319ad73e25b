#pragma once

#include <string>
#include <string_view>

#include "shell/core/arguments.hpp"
#include "shell/core/result.hpp"
#include "shell/platform/dialogs.hpp"

namespace tv::sets {

// Reads the `options` argument of "open" and "save"; the rejection text on a wrong value.
shell::Result<shell::platform::FileDialogOptions> read_file_dialog_options(
    const shell::ArgumentReader& arguments, shell::platform::FileDialogOptions::Mode mode);

// Reads the arguments of "message", "ask" and "confirm" (`message`, `title`, `kind` and the
// button labels); the rejection text on a wrong value. `default_title` stands in for a missing
// title.
shell::Result<shell::platform::MessageDialogOptions> read_message_dialog_options(
    const shell::ArgumentReader& arguments, const std::string& default_title);

}  // namespace tv::sets
