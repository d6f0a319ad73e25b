#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/acl/glob_pattern.hpp"
#include "shell/core/access_authority.hpp"

namespace tv::acl {

// Where a grant may be used from: the pages the shell serves itself, or an outside origin
// whose URL matches the pattern.
struct ExecutionContext {
  static ExecutionContext local() { return {}; }
  static ExecutionContext remote(GlobPattern url) { return ExecutionContext{std::move(url)}; }

  bool is_local() const { return !remote_url.has_value(); }

  std::optional<GlobPattern> remote_url;
};

// One grant of one command: from where, for which windows or web views, with which scope.
struct CommandGrant {
  ExecutionContext context;
  std::vector<GlobPattern> windows;
  std::vector<GlobPattern> webviews;
  std::optional<std::uint64_t> scope_id;
};

// Allow and deny lists of JSON entries, as the shell's command sets read them.
using Scope = shell::Scope;

using CommandGrants = std::map<std::string, std::vector<CommandGrant>, std::less<>>;

// The resolved answer to which host commands may be called, keyed by full host command name
// ("plugin:<set>|<command>"). Built once; never changed afterwards.
struct PermissionSet {
  CommandGrants allowed_commands;
  CommandGrants denied_commands;
  std::map<std::uint64_t, Scope> command_scopes;
  std::map<std::string, Scope, std::less<>> global_scope;  // by command-set name
};

}  // namespace tv::acl
