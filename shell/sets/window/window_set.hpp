#pragma once

#include <memory>

#include "shell/core/command_set.hpp"

namespace tv::sets {

// "window": the queries the page may make of its windows (title, sizes, positions, states,
// monitors, cursor, theme) and `internal_toggle_maximize`.
std::unique_ptr<shell::CommandSet> make_window_set();

// "webview": the list of web views and each one's position and size.
std::unique_ptr<shell::CommandSet> make_webview_set();

}  // namespace tv::sets
