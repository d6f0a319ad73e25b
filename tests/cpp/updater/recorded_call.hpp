#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/core/call.hpp"
#include "tests/cpp/fakes/fake_app.hpp"

namespace tv::updater::test {

// A call as the page would make it, with its answer and channel messages kept.
struct RecordedCall {
  // Declared before `call`, whose responder captures them.
  std::shared_ptr<std::optional<shell::Answer>> answer =
      std::make_shared<std::optional<shell::Answer>>();
  std::shared_ptr<tv::test::RecordingSink> channels = std::make_shared<tv::test::RecordingSink>();
  shell::Call call;

  RecordedCall(std::string command, shell::Json arguments)
      : call{std::move(command),
             shell::CallArguments{std::move(arguments), std::nullopt, shell::Json::object()},
             shell::Caller{},
             shell::Responder([a = answer](shell::Answer result) { *a = std::move(result); },
                              [](std::function<void()> f) { f(); }),
             nullptr} {
    call.channels = channels;
  }
};

}  // namespace tv::updater::test
