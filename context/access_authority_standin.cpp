// Used only while the permission set is not part of the build: lets the window "main" on our
// own pages call every command-set command.
#include "context/access_authority_standin.hpp"

namespace tv::context {
namespace {

class LocalMainWindowAuthority final : public tv::shell::AccessAuthority {
 public:
  bool allows(std::string_view command, const tv::shell::Caller& caller) const override {
    (void)command;
    return caller.origin.is_local() && caller.window_label == "main";
  }
  tv::shell::Scope global_scope(std::string_view set_name) const override {
    if (set_name != "opener") return {};
    return {
        {{{"url", "mailto:*"}}, {{"url", "tel:*"}}, {{"url", "http://*"}}, {{"url", "https://*"}}},
        {}};
  }
};

}  // namespace

std::unique_ptr<tv::shell::AccessAuthority> build_standin_access_authority() {
  return std::make_unique<LocalMainWindowAuthority>();
}

}  // namespace tv::context
