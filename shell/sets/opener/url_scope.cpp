#include "shell/sets/opener/url_scope.hpp"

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

bool admits(const shell::Scope& scope, const char* key, std::string_view subject) {
  return !any_matches(scope.deny, key, subject) && any_matches(scope.allow, key, subject);
}

}  // namespace

bool scope_admits_url(const shell::Scope& scope, std::string_view url) {
  return admits(scope, "url", url);
}

bool scope_admits_path(const shell::Scope& scope, std::string_view path) {
  return admits(scope, "path", path);
}

}  // namespace tv::sets
