/*
 * Finds a window definition by label: the first match in app.windows, else null.
 */
#include "shell/core/config.hpp"

namespace tv::shell {

const WindowConfig* Config::window(const std::string& label) const {
  for (const auto& w : app.windows)
    if (w.label == label) return &w;
  return nullptr;
}

}  // namespace tv::shell
