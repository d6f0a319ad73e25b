#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "shell/core/call.hpp"
#include "shell/core/command_set.hpp"

namespace tv::shell {

// The host's own handler of names without the "plugin:" prefix. It consumes the call: true when
// it has answered it, false (unanswered) to decline; the shell then answers "Command {} not
// found".
using CommandRouter = std::function<bool(Call)>;

// The start-up record: command sets in registration order and one router slot.
class ShellBuilder {
 public:
  // No set registered; the router declines every command.
  ShellBuilder();

  // Consumes the builder and yields one holding everything it held plus the set.
  [[nodiscard]] ShellBuilder register_set(std::unique_ptr<CommandSet> set) &&;
  // Replaces the router, releasing the one held before.
  [[nodiscard]] ShellBuilder install_router(CommandRouter router) &&;

  const std::vector<std::unique_ptr<CommandSet>>& sets() const { return sets_; }
  std::vector<std::unique_ptr<CommandSet>> take_sets() { return std::move(sets_); }
  const CommandRouter& router() const { return router_; }

 private:
  std::vector<std::unique_ptr<CommandSet>> sets_;
  CommandRouter router_;
};

}  // namespace tv::shell
