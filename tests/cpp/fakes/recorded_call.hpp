#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/call.hpp"
#include "tests/cpp/fakes/fake_app.hpp"

namespace tv::test {

// A call from the window "main" of a local page, as the page would make it, with every answer it
// got and every channel message it sent kept for the test. Answers are delivered at once on the
// calling thread.
struct RecordedCall {
  // Declared before `call`, whose responder and channel sink they are.
  std::shared_ptr<std::vector<shell::Answer>> answers =
      std::make_shared<std::vector<shell::Answer>>();
  std::shared_ptr<RecordingSink> channels = std::make_shared<RecordingSink>();
  shell::Call call;

  explicit RecordedCall(std::string command, shell::Json args = shell::Json::object())
      : call{std::move(command),
             shell::CallArguments{std::move(args), std::nullopt, shell::Json::object()},
             shell::Caller{
                 shell::Origin{shell::Origin::Kind::local, "tolvane://localhost/index.html"},
                 "main", "main"},
             shell::Responder(
                 [answers = answers](shell::Answer a) { answers->push_back(std::move(a)); },
                 [](std::function<void()> task) { task(); }),
             channels} {}

  // The call's answer once it has one (a call is answered once; later answers are ignored).
  std::optional<shell::Answer> answer() const {
    return answers->empty() ? std::nullopt : std::optional<shell::Answer>(answers->front());
  }
};

}  // namespace tv::test
