#pragma once

#include <cstdint>
#include <span>

namespace tv::shell {

// An RGBA image borrowed from read-only data: rows from the top, four bytes a pixel.
struct Icon {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::span<const std::uint8_t> rgba;
};

}  // namespace tv::shell
