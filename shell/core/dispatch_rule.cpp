/*
 * Turns a call's command name into one of three routes and runs it: decide_dispatch makes the
 * access check from the name alone, and dispatch_call follows the route through the two callbacks,
 * turning a refusal or an unclaimed call into the text the page receives.
 */
#include "shell/core/dispatch_rule.hpp"

namespace tv::shell {

std::string not_allowed_text(std::string_view name) {
  return "Command " + std::string(name) + " not allowed by ACL";
}

std::string not_found_text(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

DispatchDecision decide_dispatch(const AccessAuthority& authority, std::string_view name,
                                 const Caller& caller) {
  const auto target = split_command_set_command(name);
  // A name that splits into set and command is checked unless its set is the channel set; a name
  // that does not split is checked only when the authority checks host commands.
  const bool checked =
      target ? target->set != kChannelCommandSet : authority.checks_host_commands();
  if (checked && !authority.allows(name, caller)) {
    return {DispatchDecision::Route::refused, {}, not_allowed_text(name)};
  }
  if (target) return {DispatchDecision::Route::command_set, *target, {}};
  return {DispatchDecision::Route::router, {}, {}};
}

std::optional<std::string> dispatch_call(
    const AccessAuthority& authority, std::string_view name, const Caller& caller,
    const std::function<bool(const CommandSetCommand& target)>& run_in_set,
    const std::function<bool()>& run_in_router) {
  const DispatchDecision decision = decide_dispatch(authority, name, caller);
  switch (decision.route) {
    case DispatchDecision::Route::refused:
      return decision.error;
    case DispatchDecision::Route::command_set:
      if (run_in_set(decision.target)) return std::nullopt;
      break;
    case DispatchDecision::Route::router:
      if (run_in_router()) return std::nullopt;
      break;
  }
  return not_found_text(name);
}

}  // namespace tv::shell
