/*
 * Owns the command sets and the host's router and sends each call through dispatch_call, so the
 * page gets a rejection when the rule refuses the call, nobody takes it or a handler throws a
 * std::exception.
 */
#include "shell/core/dispatcher.hpp"

#include <exception>

#include "shell/core/dispatch_rule.hpp"

namespace tv::shell {

CommandDispatcher::CommandDispatcher(std::vector<std::unique_ptr<CommandSet>> sets,
                                     CommandRouter router, const AccessAuthority& authority)
    : sets_(std::move(sets)), router_(std::move(router)), authority_(authority) {}

CommandSet* CommandDispatcher::find_set(std::string_view name) const {
  for (const auto& set : sets_)
    if (set->name() == name) return set.get();
  return nullptr;
}

void CommandDispatcher::dispatch(Call call, AppHandle& app) {
  // Copied before the call can be moved into the router, so the rule and the rejection still have
  // them afterwards.
  const Responder responder = call.responder;
  const std::string command = call.command;
  const Caller caller = call.caller;
  try {
    const auto rejection = dispatch_call(
        authority_, command, caller,
        [&](const CommandSetCommand& target) {
          CommandSet* set = find_set(target.set);
          return set != nullptr && set->handle(call, app);
        },
        [&]() { return router_ && router_(std::move(call)); });
    if (rejection) responder.reject(Json(*rejection));
  } catch (const std::exception& error) {
    // A handler that throws must not take the host down; its call fails instead.
    responder.reject(Json(std::string(error.what())));
  }
}

}  // namespace tv::shell
