#include "shell/sets/opener/url_scope.hpp"

#include <optional>

#include "shell/acl/glob_pattern.hpp"

namespace tv::sets {

namespace {

bool any_matches(const std::vector<shell::Json>& entries, const char* key,
                 std::string_view subject) {
  for (const auto& entry : entries) {
    if (!entry.is_object()) continue;
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) continue;
    const auto pattern = acl::GlobPattern::compile(it->get<std::string>());
    if (pattern && pattern->matches(subject)) return true;
  }
  return false;
}

// The next code point of UTF-8 text, or nothing when the text breaks off or is no UTF-8.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t point = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (i + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    point = (point << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and points past U+10FFFF are no UTF-8.
  static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < smallest[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
    return std::nullopt;
  i += length;
  return point;
}

bool is_control_or_space(char32_t c) {
  if (c <= 0x20 || (c >= 0x7F && c <= 0x9F)) return true;  // C0, space, DEL, C1
  switch (c) {
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

bool admits(const shell::Scope& scope, const char* key, std::string_view subject) {
  return !any_matches(scope.deny, key, subject) && any_matches(scope.allow, key, subject);
}

}  // namespace

bool is_single_address(std::string_view url) {
  for (std::size_t i = 0; i < url.size();) {
    const auto point = next_code_point(url, i);
    if (!point || is_control_or_space(*point)) return false;
  }
  return true;
}

bool scope_admits_url(const shell::Scope& scope, std::string_view url) {
  return admits(scope, "url", url);
}

bool scope_admits_path(const shell::Scope& scope, std::string_view path) {
  return admits(scope, "path", path);
}

}  // namespace tv::sets
