#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/json.hpp"

namespace tv::acl {

// One permission of a command set: which of the set's commands a grant of it may call or is
// refused, and which scope entries it brings.
struct Permission {
  std::string identifier;
  std::optional<std::string> description;
  std::vector<std::string> commands_allow;
  std::vector<std::string> commands_deny;
  std::optional<std::vector<shell::Json>> scope_allow;
  std::optional<std::vector<shell::Json>> scope_deny;
};

// A named bundle of permissions. A member is an identifier within the same manifest, or a full
// identifier "<manifest key>:<identifier>" of another manifest (the "core" bundle does that).
struct PermissionGroup {
  std::string identifier;
  std::string description;
  std::vector<std::string> permissions;
};

// A command set's own description of its permissions.
struct Manifest {
  std::optional<PermissionGroup> default_group;
  std::map<std::string, Permission, std::less<>> permissions;
  std::map<std::string, PermissionGroup, std::less<>> groups;
  // JSON Schema (draft-07) of one entry of the set's global scope.
  std::optional<shell::Json> global_scope_schema;
  // The set's own commands. An allow-list entry that is none of these names no command and is
  // passed over when a grant is resolved.
  std::vector<std::string> commands;
};

// Manifests by key: "core:<set>" for the shell's built-in sets, the set name for the others.
using Manifests = std::map<std::string, Manifest, std::less<>>;

// Key of the manifest that would describe the host's own (unprefixed) commands.
inline constexpr std::string_view kAppManifestKey = "__app-acl__";

}  // namespace tv::acl
