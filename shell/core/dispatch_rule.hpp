#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/access_authority.hpp"
#include "shell/core/call.hpp"

namespace tv::shell {

// Set name of the shell's own channel-fetch command; it serves the calling page's own channels
// and is never checked.
inline constexpr std::string_view kChannelCommandSet = "__tv_channel__";

// "Command <name> not allowed by ACL" and "Command <name> not found", with the full name.
std::string not_allowed_text(std::string_view name);
std::string not_found_text(std::string_view name);

struct DispatchDecision {
  enum class Route { refused, command_set, router };
  Route route = Route::refused;
  CommandSetCommand target;  // for Route::command_set
  std::string error;         // for Route::refused: the "not allowed by ACL" text
};

// The access check of one call, made before any command set is looked up. Every command-set
// command is checked (the channel command excepted), also when no set of that name exists, so
// an ungranted name is always refused as "not allowed by ACL", never as "not found". Unprefixed
// names go to the router unchecked unless the authority checks the host's own commands.
DispatchDecision decide_dispatch(const AccessAuthority& authority, std::string_view name,
                                 const Caller& caller);

// The whole rule. `run_in_set(target)` hands the call to the set named target.set and returns
// false when no such set exists or it does not know the command; `run_in_router()` hands the
// call to the host's router and returns false when it does not know it. The result is the
// rejection text for the page, or nullopt when a handler took the call.
std::optional<std::string> dispatch_call(
    const AccessAuthority& authority, std::string_view name, const Caller& caller,
    const std::function<bool(const CommandSetCommand& target)>& run_in_set,
    const std::function<bool()>& run_in_router);

}  // namespace tv::shell
