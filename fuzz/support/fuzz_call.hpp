#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/core/call.hpp"
#include "shell/core/channel.hpp"

namespace tv::fuzz {

// Keeps what the readers send on the page's channels, so a target can look at it.
class RecordingSink : public shell::ChannelSink {
 public:
  void deliver(std::uint64_t channel_id, shell::Json message) override {
    delivered.emplace_back(channel_id, std::move(message));
  }
  std::vector<std::pair<std::uint64_t, shell::Json>> delivered;
};

// A call from the application's own page with the given JSON arguments; its answer goes nowhere.
inline shell::Call page_call(std::string command, shell::Json arguments,
                             std::shared_ptr<RecordingSink> sink) {
  shell::Responder responder([](shell::Answer) {}, [](std::function<void()> task) { task(); });
  shell::CallArguments values;
  values.json = std::move(arguments);
  return shell::Call{
      std::move(command), std::move(values),
      shell::Caller{{shell::Origin::Kind::local, "tolvane://localhost/"}, "main", "main"},
      std::move(responder), std::move(sink)};
}

}  // namespace tv::fuzz
