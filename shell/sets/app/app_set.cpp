/*
 * Answers the "app" commands from the application handle with the package name, the package
 * version as text, or the shell's compiled-in version string.
 */
#include "shell/sets/app/app_set.hpp"

#include "shell/core/app_handle.hpp"

namespace tv::sets {

namespace {

class AppSet final : public shell::CommandSet {
 public:
  std::string name() const override { return "app"; }

  bool handle(shell::Call& call, shell::AppHandle& app) override {
    const auto command = call.command_name();
    if (command == "name") {
      call.responder.resolve(app.package_info().name);
    } else if (command == "version") {
      call.responder.resolve(app.package_info().version.to_string());
    } else if (command == "shell_version") {
      call.responder.resolve(std::string(kShellVersion));
    } else {
      // An unknown command gets no answer here; false reports that this set did not handle it.
      return false;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<shell::CommandSet> make_app_set() { return std::make_unique<AppSet>(); }

}  // namespace tv::sets
