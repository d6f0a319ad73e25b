#include "tests/cpp/sets/call_set.hpp"

namespace tv::sets::testing {

CallOutcome call_set(shell::CommandSet& set, test::FakeApp& app, const std::string& command,
                     shell::Json arguments, std::optional<shell::Bytes> raw, shell::Json beside,
                     std::shared_ptr<shell::ChannelSink> sink, shell::PageLoadId page) {
  auto outcome = std::make_shared<CallOutcome>();
  shell::Call call{command,
                   shell::CallArguments{std::move(arguments), std::move(raw), std::move(beside)},
                   shell::Caller{shell::Origin{shell::Origin::Kind::local, "tolvane://localhost/"},
                                 "main", "main"},
                   shell::Responder([outcome](shell::Answer a) { outcome->answer = std::move(a); },
                                    [](std::function<void()> task) { task(); }),
                   std::move(sink),
                   page};
  outcome->handled = set.handle(call, app);
  return *outcome;
}

}  // namespace tv::sets::testing
