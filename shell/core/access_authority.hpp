#pragma once

#include <string_view>
#include <vector>

#include "shell/core/call.hpp"
#include "shell/core/json.hpp"

namespace tv::shell {

// Allow and deny lists of a scope (for example the opener's `{"url": "https://*"}` patterns).
struct Scope {
  std::vector<Json> allow;
  std::vector<Json> deny;
};

// Decides which "plugin:" commands a caller may run. Asked for every such name before any
// command set is looked up; immutable once built, so concurrent checks need no lock.
class AccessAuthority {
 public:
  virtual ~AccessAuthority() = default;

  // True when at least one grant for `command` (the full name) matches the caller.
  virtual bool allows(std::string_view command, const Caller& caller) const = 0;

  // The global scope of a command set (empty when it has none).
  virtual Scope global_scope(std::string_view set_name) const = 0;

  // Whether the host's own (unprefixed) commands are checked too; when not, they go to the
  // router unchecked.
  virtual bool checks_host_commands() const = 0;
};

}  // namespace tv::shell
