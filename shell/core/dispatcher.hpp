#pragma once

#include <memory>
#include <vector>

#include "shell/core/access_authority.hpp"
#include "shell/core/app_handle.hpp"
#include "shell/core/call.hpp"
#include "shell/core/command_set.hpp"
#include "shell/core/shell_builder.hpp"

namespace tv::shell {

// Routes every call that passed the invoke-key test: the access check for "plugin:" names,
// then the command set of that name or the host's router; answers "Command {} not found" when
// nobody takes the call.
class CommandDispatcher {
 public:
  CommandDispatcher(std::vector<std::unique_ptr<CommandSet>> sets, CommandRouter router,
                    const AccessAuthority& authority);

  void dispatch(Call call, AppHandle& app);

  const std::vector<std::unique_ptr<CommandSet>>& sets() const { return sets_; }

 private:
  CommandSet* find_set(std::string_view name) const;

  std::vector<std::unique_ptr<CommandSet>> sets_;
  CommandRouter router_;
  const AccessAuthority& authority_;
};

}  // namespace tv::shell
