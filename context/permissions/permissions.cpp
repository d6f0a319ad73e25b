/*
 * Combines the generated manifests and the permission set into the application's access authority.
 */
#include "context/permissions/permissions.hpp"

namespace tv::context {

std::unique_ptr<acl::Authority> build_access_authority() {
  return acl::create_access_authority(build_permission_manifests(), build_permission_set());
}

}  // namespace tv::context
