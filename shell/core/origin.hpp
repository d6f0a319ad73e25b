#pragma once

#include <map>
#include <string>
#include <string_view>

#include "shell/core/call.hpp"

namespace tv::shell {

// The shell's own scheme and the page origin under it.
inline constexpr std::string_view kScheme = "tolvane";
inline constexpr std::string_view kOrigin = "tolvane://localhost";

// Whether an address lies on our own origin: the origin itself, or followed by "/", "?" or "#".
bool is_own_address(std::string_view address);

// The origin of the frame that sent a call, from its headers (names in lower case). The web view
// sends an Origin header, which no page can set, with every request to another origin and none
// with a request to its own: a call without it comes from a frame of our origin.
Origin caller_origin(const std::map<std::string, std::string>& headers);

// Whether a frame of the window may go to `address`: our own origin, or the empty documents a new
// frame starts with. The web view cannot tell a frame's navigation from the main frame's, so this
// holds for every frame; a main frame that still ends up elsewhere is brought back.
bool navigation_allowed(std::string_view address);

}  // namespace tv::shell
