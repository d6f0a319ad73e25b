#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/core/call.hpp"

namespace tv::test {

// A call whose answer is kept for the test; answers are delivered at once on the calling thread.
struct RecordedCall {
  std::shared_ptr<std::vector<shell::Answer>> answers =
      std::make_shared<std::vector<shell::Answer>>();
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
             nullptr} {}
};

}  // namespace tv::test
