#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/acl/manifest.hpp"
#include "shell/acl/permission_set.hpp"
#include "shell/core/access_authority.hpp"
#include "shell/core/call.hpp"

namespace tv::acl {

// The shell's access authority: the manifests and the resolved permission set, taken over
// unchanged and never changed afterwards, so any number of threads may check at once.
class Authority final : public shell::AccessAuthority {
 public:
  Authority(Manifests manifests, PermissionSet permissions);

  // `check a call against the permission set`: the grants of `command` (the full name) that
  // match the caller, or nullopt when the caller has no access. A name among the denied commands
  // has no access whatever its grants say.
  std::optional<std::vector<const CommandGrant*>> check_call(std::string_view command,
                                                             const shell::Caller& caller) const;

  bool allows(std::string_view command, const shell::Caller& caller) const override;

  // The global scope of a command set, e.g. for "opener" the allowed `{"url": ...}` patterns;
  // empty lists for a set without one.
  shell::Scope global_scope(std::string_view set_name) const override;

  // Whether a manifest describes the host's own (unprefixed) commands; only then are they checked.
  bool has_app_manifest() const;
  bool checks_host_commands() const override { return has_app_manifest(); }

  const Manifests& manifests() const { return manifests_; }
  const PermissionSet& permission_set() const { return permissions_; }

 private:
  const Manifests manifests_;
  const PermissionSet permissions_;
};

// `create the access authority`; both inputs are consumed.
std::unique_ptr<Authority> create_access_authority(Manifests manifests, PermissionSet permissions);

}  // namespace tv::acl
