/*
 * Maps a manifest key to its command-set name by dropping the core prefix. Builds the full host
 * command name as the command prefix, the set, "|" and then the command.
 */
#include <string>
#include <string_view>

#include "shell/acl/manifest.hpp"
#include "shell/acl/permission_set.hpp"

namespace tv::acl {

std::string command_set_of_manifest(std::string_view manifest_key) {
  if (manifest_key.starts_with(kCoreManifestPrefix)) {
    manifest_key.remove_prefix(kCoreManifestPrefix.size());
  }
  return std::string(manifest_key);
}

std::string host_command_name(std::string_view set, std::string_view command) {
  std::string name(kCommandPrefix);
  name.append(set).append("|").append(command);
  return name;
}

}  // namespace tv::acl
