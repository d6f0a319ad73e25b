#include "shell/sets/process/process_set.hpp"

#include <climits>

#include "shell/core/app_handle.hpp"
#include "shell/sets/optional_arguments.hpp"

namespace tv::sets {

namespace {

class ProcessSet final : public shell::CommandSet {
 public:
  std::string name() const override { return "process"; }

  bool handle(shell::Call& call, shell::AppHandle& app) override {
    const auto command = call.command_name();
    if (command == "exit") {
      auto code = optional_member<std::int64_t>(json_arguments(call), "code", "exit");
      if (!code) {
        call.responder.reject(code.error());
        return true;
      }
      const std::int64_t value = code->value_or(0);
      if (value < INT_MIN || value > INT_MAX) {
        call.responder.reject("exit code out of range");
        return true;
      }
      call.responder.resolve(nullptr);
      app.exit(static_cast<int>(value));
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
