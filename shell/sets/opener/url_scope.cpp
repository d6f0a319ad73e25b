/*
 * Decides whether the opener may act on a URL or path by glob-matching it against a scope's allow
 * and deny entries, where deny wins. It also screens URLs for characters that could split them
 * into several addresses.
 */
#include "shell/sets/opener/url_scope.hpp"

#include "shell/acl/glob_pattern.hpp"
#include "shell/core/utf8.hpp"

namespace tv::sets {

namespace {

bool any_matches(const std::vector<shell::Json>& entries, const char* key,
                 std::string_view subject) {
  for (const auto& entry : entries) {
    // Entries that are not objects, lack the key or hold a non-string are skipped. A pattern that
    // does not compile matches nothing.
    if (!entry.is_object()) continue;
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) continue;
    const auto pattern = acl::GlobPattern::compile(it->get<std::string>());
    if (pattern && pattern->matches(subject)) return true;
  }
  return false;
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
    const auto point = shell::next_code_point(url, i);
    // A code point that cannot be decoded refuses the URL just as a control or space character
    // does.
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
