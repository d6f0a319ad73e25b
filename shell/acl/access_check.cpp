#include "shell/acl/access_check.hpp"

#include <algorithm>

namespace tv::acl {
namespace {

bool any_matches(const std::vector<GlobPattern>& patterns, std::string_view subject) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const GlobPattern& p) { return p.matches(subject); });
}

bool context_matches(const ExecutionContext& context, const shell::Origin& origin) {
  if (context.is_local()) return origin.is_local();
  return !origin.is_local() && context.remote_url->matches(origin.url);
}

bool grant_matches(const CommandGrant& grant, const shell::Caller& caller) {
  if (!context_matches(grant.context, caller.origin)) return false;
  return any_matches(grant.webviews, caller.webview_label) ||
         any_matches(grant.windows, caller.window_label);
}

bool entry_matches_url(const shell::Json& entry, std::string_view url) {
  if (!entry.is_object()) return false;
  const auto it = entry.find("url");
  if (it == entry.end() || !it->is_string()) return false;
  const auto pattern = GlobPattern::compile(it->get_ref<const std::string&>());
  return pattern && pattern->matches(url);
}

}  // namespace

Authority::Authority(Manifests manifests, PermissionSet permissions)
    : manifests_(std::move(manifests)), permissions_(std::move(permissions)) {}

std::optional<std::vector<const CommandGrant*>> Authority::check_call(
    std::string_view command, const shell::Caller& caller) const {
  if (permissions_.denied_commands.find(command) != permissions_.denied_commands.end()) {
    return std::nullopt;
  }
  const auto it = permissions_.allowed_commands.find(command);
  if (it == permissions_.allowed_commands.end()) return std::nullopt;
  std::vector<const CommandGrant*> matching;
  for (const CommandGrant& grant : it->second) {
    if (grant_matches(grant, caller)) matching.push_back(&grant);
  }
  if (matching.empty()) return std::nullopt;
  return matching;
}

bool Authority::allows(std::string_view command, const shell::Caller& caller) const {
  return check_call(command, caller).has_value();
}

shell::Scope Authority::global_scope(std::string_view set_name) const {
  const auto it = permissions_.global_scope.find(set_name);
  return it == permissions_.global_scope.end() ? shell::Scope{} : it->second;
}

shell::Scope Authority::scope_of_call(std::string_view set_name,
                                      const std::vector<const CommandGrant*>& grants) const {
  shell::Scope scope = global_scope(set_name);
  for (const CommandGrant* grant : grants) {
    if (!grant->scope_id) continue;
    const auto it = permissions_.command_scopes.find(*grant->scope_id);
    if (it == permissions_.command_scopes.end()) continue;
    scope.allow.insert(scope.allow.end(), it->second.allow.begin(), it->second.allow.end());
    scope.deny.insert(scope.deny.end(), it->second.deny.begin(), it->second.deny.end());
  }
  return scope;
}

bool Authority::has_app_manifest() const {
  return manifests_.find(kAppManifestKey) != manifests_.end();
}

std::unique_ptr<Authority> create_access_authority(Manifests manifests, PermissionSet permissions) {
  return std::make_unique<Authority>(std::move(manifests), std::move(permissions));
}

bool scope_admits_url(const shell::Scope& scope, std::string_view url) {
  const auto matches = [&](const shell::Json& entry) { return entry_matches_url(entry, url); };
  return std::any_of(scope.allow.begin(), scope.allow.end(), matches) &&
         std::none_of(scope.deny.begin(), scope.deny.end(), matches);
}

}  // namespace tv::acl
