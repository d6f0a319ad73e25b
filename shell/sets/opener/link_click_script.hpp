#pragma once

#include <string_view>

namespace tv::sets {

// link_click.js, compiled in at build time.
std::string_view link_click_script();

}  // namespace tv::sets
