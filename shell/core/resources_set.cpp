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
    const auto rid = read_argument(call, "rid");
    if (!rid) {
      call.responder.reject(rid.error());
    } else if (!(*rid)->is_number_unsigned() ||
               (*rid)->get<std::uint64_t>() > std::numeric_limits<ResourceId>::max()) {
      call.responder.reject(invalid_args_text("rid", "close", invalid_type_reason(**rid, "u32")));
    } else if (!app.resources().close((*rid)->get<ResourceId>())) {
      call.responder.reject("resource id " + (*rid)->dump() + " is invalid");
    } else {
      call.responder.resolve(nullptr);
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<CommandSet> make_resources_set() { return std::make_unique<ResourcesSet>(); }

}  // namespace tv::shell
