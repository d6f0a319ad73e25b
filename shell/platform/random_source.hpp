#pragma once

#include <cstdint>
#include <span>

namespace tv::shell::platform {

// Fills `bytes` from the system's source of cryptographically strong random bytes; false when it
// has none to give.
bool fill_random_bytes(std::span<std::uint8_t> bytes);

}  // namespace tv::shell::platform
