/*
 * Answers the `close` command of the "resources" set by releasing the resource-table entry named
 * in the call, and rejects a missing or unreadable argument or an id the table does not hold.
 */
#include "shell/core/resources_set.hpp"

#include "shell/core/app_handle.hpp"
#include "shell/core/arguments.hpp"

namespace tv::shell {
namespace {

class ResourcesSet final : public CommandSet {
 public:
  std::string name() const override { return "resources"; }

  bool handle(Call& call, AppHandle& app) override {
    if (call.command_name() != "close") return false;
    const auto rid = ArgumentReader(call).resource_id();
    if (!rid) {
      call.responder.reject(rid.error());
    } else if (!app.resources().close(*rid)) {
      call.responder.reject("resource id " + std::to_string(*rid) + " is invalid");
    } else {
      call.responder.resolve(nullptr);
    }
    // True whenever the name is `close`, whether it was resolved or rejected, so the call counts
    // as taken whatever its outcome.
    return true;
  }
};

}  // namespace

std::unique_ptr<CommandSet> make_resources_set() { return std::make_unique<ResourcesSet>(); }

}  // namespace tv::shell
