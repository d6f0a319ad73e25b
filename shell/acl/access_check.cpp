/*
 * Decides access from a fixed permission set. A command name listed among the denied commands is
 * refused outright; otherwise at least one of its allow grants must match the caller by origin and
 * by a web-view or window label. check_call returns those matching grants and allows reduces them
 * to yes or no. The authority also hands out global scopes by set name.
 */
#include "shell/acl/access_check.hpp"

#include <algorithm>

namespace tv::acl {
namespace {

bool any_matches(const std::vector<GlobPattern>& patterns, std::string_view subject) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const GlobPattern& p) { return p.matches(subject); });
}

// A local grant fits only local origins. A remote grant fits only non-local origins whose URL its
// pattern matches, so remote_url is present whenever it is dereferenced here.
bool context_matches(const ExecutionContext& context, const shell::Origin& origin) {
  if (context.is_local()) return origin.is_local();
  return !origin.is_local() && context.remote_url->matches(origin.url);
}

// The context must fit first; after that either label list may match, so a grant with both lists
// empty never matches.
bool grant_matches(const CommandGrant& grant, const shell::Caller& caller) {
  if (!context_matches(grant.context, caller.origin)) return false;
  return any_matches(grant.webviews, caller.webview_label) ||
         any_matches(grant.windows, caller.window_label);
}

}  // namespace

Authority::Authority(Manifests manifests, PermissionSet permissions)
    : manifests_(std::move(manifests)), permissions_(std::move(permissions)) {}

std::optional<std::vector<const CommandGrant*>> Authority::check_call(
    std::string_view command, const shell::Caller& caller) const {
  // The deny lookup uses the name alone and compares no contexts or labels of the deny entries, so
  // a listed name refuses every caller.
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

bool Authority::has_app_manifest() const {
  return manifests_.find(kAppManifestKey) != manifests_.end();
}

std::unique_ptr<Authority> create_access_authority(Manifests manifests, PermissionSet permissions) {
  return std::make_unique<Authority>(std::move(manifests), std::move(permissions));
}

}  // namespace tv::acl
