/*
 * Builds up the start-up record by value: each call moves the whole builder into a new one and
 * changes only that one.
 */
#include "shell/core/shell_builder.hpp"

namespace tv::shell {

ShellBuilder::ShellBuilder() : router_([](Call) { return false; }) {}

ShellBuilder ShellBuilder::register_set(std::unique_ptr<CommandSet> set) && {
  ShellBuilder next = std::move(*this);
  next.sets_.push_back(std::move(set));
  return next;
}

ShellBuilder ShellBuilder::install_router(CommandRouter router) && {
  ShellBuilder next = std::move(*this);
  // The old router is released before the new one is moved in.
  next.router_ = nullptr;
  next.router_ = std::move(router);
  return next;
}

}  // namespace tv::shell
