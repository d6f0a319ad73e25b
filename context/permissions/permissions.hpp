#pragma once

#include <memory>

#include "shell/acl/access_check.hpp"
#include "shell/acl/manifest.hpp"
#include "shell/acl/permission_set.hpp"

namespace tv::context {

// The permission manifests of every command set the application carries (generated at build
// time from context/permissions/command_sets.json).
acl::Manifests build_permission_manifests();

// Which host commands the window "main" may call from the application's own pages, and the
// opener's global scope: the grant list context/permissions/granted.json, resolved against the
// manifests at build time.
acl::PermissionSet build_permission_set();

// The last step of the context build: the authority made from both.
std::unique_ptr<acl::Authority> build_access_authority();

}  // namespace tv::context
