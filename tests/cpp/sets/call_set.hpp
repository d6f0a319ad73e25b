#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/core/call.hpp"
#include "shell/core/command_set.hpp"
#include "tests/cpp/fakes/fake_app.hpp"

namespace tv::sets::testing {

// One call and the answer it got.
struct CallOutcome {
  bool handled = false;
  std::optional<shell::Answer> answer;

  bool resolved() const { return answer && answer->kind != shell::Answer::Kind::error; }
  bool rejected() const { return answer && answer->kind == shell::Answer::Kind::error; }
  const shell::Json& value() const { return answer->value; }
};

// Sends `command` with JSON arguments (or a raw body with `beside`) to `set` from the window
// "main" of a local page (of the load `page`), and returns what it answered.
CallOutcome call_set(shell::CommandSet& set, test::FakeApp& app, const std::string& command,
                     shell::Json arguments = shell::Json::object(),
                     std::optional<shell::Bytes> raw = std::nullopt,
                     shell::Json beside = shell::Json::object(),
                     std::shared_ptr<shell::ChannelSink> sink = nullptr,
                     shell::PageLoadId page = shell::kNoPageLoad);

}  // namespace tv::sets::testing
