#pragma once

#include <string_view>

namespace tv::sets {

// alert_confirm.js, compiled in at build time.
std::string_view alert_confirm_script();

}  // namespace tv::sets
