/*
 * Turns granted permission identifiers into a PermissionSet. Expander walks one identifier through
 * groups, possibly across manifests, and collects each permission it reaches once. resolve_grants
 * filters each reached permission's allow and deny lists to the manifest's own commands and
 * records grants for the target. It sends scope entries either to the set's global scope or to a
 * numbered command scope. The first unresolvable identifier aborts the whole resolution.
 */
#include "shell/acl/grant_resolution.hpp"

#include <algorithm>
#include <set>
#include <utility>

namespace tv::acl {
namespace {

struct Identifier {
  std::string_view manifest_key;
  std::string_view name;
};

// The split is at the last colon, so "core:path:default" gives manifest "core:path" and name
// "default". A name without a colon belongs to the app manifest.
Identifier split_identifier(std::string_view identifier) {
  const auto colon = identifier.rfind(':');
  if (colon == std::string_view::npos) return {kAppManifestKey, identifier};
  return {identifier.substr(0, colon), identifier.substr(colon + 1)};
}

class Expander {
 public:
  explicit Expander(const Manifests& manifests) : manifests_(manifests) {}

  bool expand(std::string_view manifest_key, std::string_view name) {
    const auto manifest_it = manifests_.find(manifest_key);
    if (manifest_it == manifests_.end()) return false;
    const Manifest& manifest = manifest_it->second;
    // Marking the pair before descending stops group cycles and repeated members. A revisit
    // reports success and adds nothing.
    if (!visited_.emplace(std::string(manifest_key), std::string(name)).second) return true;

    const PermissionGroup* group = nullptr;
    // For "default" the default group wins, and a group shadows a permission of the same name.
    if (name == "default" && manifest.default_group) {
      group = &*manifest.default_group;
    } else if (const auto it = manifest.groups.find(name); it != manifest.groups.end()) {
      group = &it->second;
    }
    if (group != nullptr) {
      for (const std::string& member : group->permissions) {
        const bool qualified = member.find(':') != std::string::npos;
        const Identifier id =
            qualified ? split_identifier(member) : Identifier{manifest_key, member};
        // One unknown member fails the whole expansion.
        if (!expand(id.manifest_key, id.name)) return false;
      }
      return true;
    }
    const auto permission_it = manifest.permissions.find(name);
    if (permission_it == manifest.permissions.end()) return false;
    reached_.push_back({std::string(manifest_key), &permission_it->second});
    return true;
  }

  std::vector<ReachedPermission> take() { return std::move(reached_); }

 private:
  const Manifests& manifests_;
  std::set<std::pair<std::string, std::string>> visited_;
  std::vector<ReachedPermission> reached_;
};

bool is_command_of(const Manifest& manifest, const std::string& command) {
  return std::find(manifest.commands.begin(), manifest.commands.end(), command) !=
         manifest.commands.end();
}

void append_unique(std::vector<shell::Json>& into, const std::vector<shell::Json>& entries) {
  for (const auto& entry : entries) {
    if (std::find(into.begin(), into.end(), entry) == into.end()) into.push_back(entry);
  }
}

}  // namespace

std::optional<std::vector<ReachedPermission>> expand_permission(const Manifests& manifests,
                                                                std::string_view identifier) {
  Expander expander(manifests);
  const Identifier id = split_identifier(identifier);
  if (!expander.expand(id.manifest_key, id.name)) return std::nullopt;
  return expander.take();
}

GrantResolution resolve_grants(const Manifests& manifests,
                               const std::vector<std::string>& identifiers,
                               const GrantTarget& target) {
  PermissionSet set;
  std::uint64_t next_scope_id = 1;

  for (const std::string& identifier : identifiers) {
    auto reached = expand_permission(manifests, identifier);
    if (!reached) return {std::nullopt, "unknown permission " + identifier};

    // One grant per command and scope for each granted identifier.
    std::set<std::pair<std::string, std::uint64_t>> granted;
    std::set<std::string> refused;
    for (const ReachedPermission& item : *reached) {
      // The manifest exists, because expansion already found it.
      const Manifest& manifest = manifests.find(item.manifest_key)->second;
      const Permission& permission = *item.permission;
      const std::string set_name = command_set_of_manifest(item.manifest_key);

      std::vector<std::string> allow;
      for (const auto& command : permission.commands_allow) {
        if (is_command_of(manifest, command)) allow.push_back(command);
      }
      // An allow or deny scope that is present counts even when its list is empty.
      const bool has_scope = permission.scope_allow || permission.scope_deny;

      std::optional<std::uint64_t> scope_id;
      // allow is already filtered, so a permission whose listed commands are all foreign sends its
      // scope to the global scope.
      if (has_scope && allow.empty()) {
        Scope& global = set.global_scope[set_name];
        if (permission.scope_allow) append_unique(global.allow, *permission.scope_allow);
        if (permission.scope_deny) append_unique(global.deny, *permission.scope_deny);
      } else if (has_scope) {
        // Ids start at 1 and keep counting across identifiers, so 0 in the granted key stands for
        // no scope.
        scope_id = next_scope_id++;
        set.command_scopes[*scope_id] =
            Scope{permission.scope_allow.value_or(std::vector<shell::Json>{}),
                  permission.scope_deny.value_or(std::vector<shell::Json>{})};
      }

      for (const auto& command : allow) {
        const std::string key = host_command_name(set_name, command);
        // Within one identifier a command gets one grant per scope. Two reached permissions
        // allowing it unscoped give one grant; with scopes 1 and 2 they give two. The set is
        // rebuilt for each identifier.
        if (!granted.emplace(key, scope_id.value_or(0)).second) continue;
        set.allowed_commands[key].push_back(
            CommandGrant{target.context, target.windows, target.webviews, scope_id});
      }
      for (const auto& command : permission.commands_deny) {
        if (!is_command_of(manifest, command)) continue;
        const std::string key = host_command_name(set_name, command);
        // Each deny entry is kept once per identifier and carries no scope.
        if (!refused.insert(key).second) continue;
        set.denied_commands[key].push_back(
            CommandGrant{target.context, target.windows, target.webviews, std::nullopt});
      }
    }
  }
  return {std::move(set), {}};
}

}  // namespace tv::acl
