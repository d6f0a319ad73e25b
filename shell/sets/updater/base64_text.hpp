#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::updater {

// Standard Base64 with padding; nullopt when the text is not Base64.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);

// Base64 that must decode to UTF-8 text (the key and signature files travel this way).
std::optional<std::string> decode_base64_text(std::string_view text);

}  // namespace tv::updater
