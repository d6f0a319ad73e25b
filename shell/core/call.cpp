#include "shell/core/call.hpp"

#include <mutex>

namespace tv::shell {

struct Responder::State {
  Deliver deliver;
  Post post;
  std::atomic<bool> answered{false};

  ~State() {
    if (!answered.load() && deliver && post) {
      Answer a{Answer::Kind::error, Json("the command ended without an answer"), {}};
      post([deliver = std::move(deliver), a = std::move(a)]() mutable { deliver(std::move(a)); });
    }
  }
};

Responder::Responder(Deliver deliver, Post post) : state_(std::make_shared<State>()) {
  state_->deliver = std::move(deliver);
  state_->post = std::move(post);
}

void Responder::answer(Answer a) const {
  if (state_->answered.exchange(true)) return;
  auto deliver = state_->deliver;
  state_->post(
      [deliver = std::move(deliver), a = std::move(a)]() mutable { deliver(std::move(a)); });
}

void Responder::resolve(Json value) const {
  answer(Answer{Answer::Kind::json, std::move(value), {}});
}

void Responder::resolve_bytes(Bytes bytes) const {
  answer(Answer{Answer::Kind::bytes, Json(), std::move(bytes)});
}

void Responder::reject(Json error) const {
  answer(Answer{Answer::Kind::error, std::move(error), {}});
}

bool Responder::answered() const { return state_->answered.load(); }

bool is_plugin_command(std::string_view command) {
  constexpr std::string_view prefix = "plugin:";
  return command.size() >= prefix.size() && command.substr(0, prefix.size()) == prefix;
}

std::string_view Call::command_name() const {
  std::string_view name = command;
  if (!is_plugin_command(name)) return name;
  const auto bar = name.find('|');
  return bar == std::string_view::npos ? std::string_view{} : name.substr(bar + 1);
}

std::string_view Call::set_name() const {
  std::string_view name = command;
  if (!is_plugin_command(name)) return {};
  name.remove_prefix(7);
  return name.substr(0, name.find('|'));
}

}  // namespace tv::shell
