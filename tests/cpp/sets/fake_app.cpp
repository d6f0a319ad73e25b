/*
 * Gives FakeApp its configuration and package data and an asset store with nothing in it. Provides
 * call_set, which sends one command to a set as if from window "main" of a local page and captures
 * the answer.
 */
#include "tests/cpp/sets/fake_app.hpp"

namespace tv::sets::testing {

namespace {

class NoAssets : public shell::Assets {
 public:
  std::optional<shell::Bytes> get(std::string_view) const override { return std::nullopt; }
  std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> iter() const override {
    return {};
  }
  std::vector<shell::ScriptHash> csp_hashes(std::string_view) const override { return {}; }
};

}  // namespace

// The config holds exactly one default window configuration.
FakeApp::FakeApp() {
  config_.product_name = "Tolvane Ventrel";
  config_.app.windows.push_back(shell::WindowConfig{});
  package_.name = "tolvane-ventrel";
  package_.version = shell::SemVer{1, 0, 3, "", ""};
}

const shell::Assets& FakeApp::assets() const {
  // A function-local static, built on first use and shared by every FakeApp.
  static const NoAssets none;
  return none;
}

CallOutcome call_set(shell::CommandSet& set, FakeApp& app, const std::string& command,
                     shell::Json arguments, std::optional<shell::Bytes> raw, shell::Json beside,
                     std::shared_ptr<shell::ChannelSink> sink) {
  // The responder captures the outcome through a shared_ptr, so an answer given after handle
  // returns still has somewhere to land. The copy returned holds only what had arrived by then.
  auto outcome = std::make_shared<CallOutcome>();
  shell::Call call{command,
                   shell::CallArguments{std::move(arguments), std::move(raw), std::move(beside)},
                   shell::Caller{shell::Origin{shell::Origin::Kind::local, "tolvane://localhost/"},
                                 "main", "main"},
                   shell::Responder([outcome](shell::Answer a) { outcome->answer = std::move(a); },
                                    [](std::function<void()> task) { task(); }),
                   std::move(sink)};
  outcome->handled = set.handle(call, app);
  return *outcome;
}

}  // namespace tv::sets::testing
