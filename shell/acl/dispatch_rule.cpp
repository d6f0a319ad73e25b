/*
 * Picks a route for a named call (refused, command set or router) and runs it through the two
 * callbacks the caller supplies. The result is the error text for the caller, or nullopt once a
 * callback reports that it handled the call.
 */
#include "shell/acl/dispatch_rule.hpp"

#include "shell/acl/access_check.hpp"

namespace tv::acl {

std::string not_allowed_text(std::string_view name) {
  return "Command " + std::string(name) + " not allowed by ACL";
}

std::string not_found_text(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

DispatchDecision decide_dispatch(const shell::AccessAuthority& authority, std::string_view name,
                                 const shell::Caller& caller) {
  const auto target = shell::split_command_set_command(name);
  bool checked = false;
  // A name that splits into set and command is checked unless it belongs to the channel set. An
  // unsplit host name is checked only when the authority is this module's Authority and holds the
  // app manifest, so any other authority type lets it through.
  if (target) {
    checked = target->set != kChannelCommandSet;
  } else {
    // The host's own commands are described by no manifest unless the authority says so.
    const auto* ours = dynamic_cast<const Authority*>(&authority);
    checked = ours != nullptr && ours->has_app_manifest();
  }
  if (checked && !authority.allows(name, caller)) {
    return {DispatchDecision::Route::refused, {}, not_allowed_text(name)};
  }
  if (target) return {DispatchDecision::Route::command_set, *target, {}};
  return {DispatchDecision::Route::router, {}, {}};
}

std::optional<std::string> dispatch_call(
    const shell::AccessAuthority& authority, std::string_view name, const shell::Caller& caller,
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
  // A route whose callback returns false, meaning nothing took the name, ends here.
  return not_found_text(name);
}

}  // namespace tv::acl
