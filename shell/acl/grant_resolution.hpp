#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/acl/manifest.hpp"
#include "shell/acl/permission_set.hpp"

namespace tv::acl {

// A permission reached from an identifier, with the manifest it belongs to.
struct ReachedPermission {
  std::string manifest_key;
  const Permission* permission;
};

// Every permission an identifier ("<manifest key>:<identifier>", e.g. "core:path:default" or
// "fs:allow-write-file") stands for, groups opened recursively, each permission once, in the
// order first reached. nullopt when the identifier, or a member of a group it reaches, is
// unknown.
std::optional<std::vector<ReachedPermission>> expand_permission(const Manifests& manifests,
                                                                std::string_view identifier);

// To whom a list of granted identifiers is given.
struct GrantTarget {
  ExecutionContext context;
  std::vector<GlobPattern> windows;
  std::vector<GlobPattern> webviews;
};

struct GrantResolution {
  std::optional<PermissionSet> set;
  std::string error;  // names the first identifier that could not be resolved
};

// Resolves granted identifiers into a permission set. Each identifier gives one grant to every
// command it allows (so an identifier granted twice doubles the grants of its commands).
// Scope entries of a permission without commands go to its set's global scope; those of a
// permission with commands become a command scope referenced by that permission's grants.
GrantResolution resolve_grants(const Manifests& manifests,
                               const std::vector<std::string>& identifiers,
                               const GrantTarget& target);

}  // namespace tv::acl
