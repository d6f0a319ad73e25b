/*
 * Implements the "process" command set: `exit` ends the app with the page's code or 0, and
 * `restart` restarts it.
 */
#include "shell/sets/process/process_set.hpp"

#include "shell/core/app_handle.hpp"
#include "shell/core/arguments.hpp"

namespace tv::sets {

namespace {

class ProcessSet final : public shell::CommandSet {
 public:
  std::string name() const override { return "process"; }

  bool handle(shell::Call& call, shell::AppHandle& app) override {
    const auto command = call.command_name();
    if (command == "exit") {
      const auto code = shell::ArgumentReader(call).optional<std::int32_t>("code");
      // A code that cannot be read as a 32-bit integer is rejected, and the app keeps running.
      if (!code) {
        call.responder.reject(code.error());
        return true;
      }
      // Both commands resolve the call before the app begins to exit or restart.
      call.responder.resolve(nullptr);
      app.exit(code->value_or(0));
      return true;
    }
    if (command == "restart") {
      call.responder.resolve(nullptr);
      app.restart();
      return true;
    }
    return false;
  }
};

}  // namespace

std::unique_ptr<shell::CommandSet> make_process_set() { return std::make_unique<ProcessSet>(); }

}  // namespace tv::sets
