/*
 * Implements the once-only answer of a call and the ownership rules of its arguments. Responder
 * copies share one State: the first of resolve, resolve_bytes or reject wins and posts delivery to
 * the main thread, and the State's destructor rejects a call that none of them answered.
 * CallArguments hand their JSON values to free_elsewhere when the last holder dies on the main
 * thread. Call splits "plugin:set|command" names into their set and command.
 */
#include "shell/core/call.hpp"

#include <mutex>
#include <utility>

#include "shell/core/fatal_stop.hpp"

namespace tv::shell {

struct Responder::State {
  Deliver deliver;
  Post post;
  std::atomic<bool> answered{false};

  // Runs when the last Responder copy goes, and reports the missing answer only when both
  // callbacks are set.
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
  // The exchange lets exactly one caller through, even when several threads answer at once;
  // answered() reads true from then on, even before delivery has run.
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

CallArguments::CallArguments(Json json_value, std::optional<Bytes> raw_payload, Json beside_values)
    : json(std::move(json_value)), raw(std::move(raw_payload)), beside(std::move(beside_values)) {}

// Takes free_elsewhere and leaves the source with none, so only one holder ever frees the values
// elsewhere.
CallArguments::CallArguments(CallArguments&& other) noexcept
    : json(std::move(other.json)),
      raw(std::move(other.raw)),
      beside(std::move(other.beside)),
      free_elsewhere(std::exchange(other.free_elsewhere, nullptr)) {}

CallArguments& CallArguments::operator=(CallArguments&& other) noexcept {
  if (this != &other) {
    // The old contents move into replaced, whose destructor at the end of this block frees them by
    // the same rule.
    CallArguments replaced(std::move(*this));
    json = std::move(other.json);
    raw = std::move(other.raw);
    beside = std::move(other.beside);
    free_elsewhere = std::exchange(other.free_elsewhere, nullptr);
  }
  return *this;
}

CallArguments::~CallArguments() {
  // Off the main thread, or with no free_elsewhere, the members are freed here as usual.
  if (!free_elsewhere || !on_main_thread()) return;
  try {
    // json and beside move into the task, so they are destroyed wherever free_elsewhere runs it;
    // raw is freed here.
    free_elsewhere([json = std::move(json), beside = std::move(beside)] {});
  } catch (...) {
    // No worker to be had: they are freed here after all.
  }
}

bool is_plugin_command(std::string_view command) {
  constexpr std::string_view prefix = "plugin:";
  return command.size() >= prefix.size() && command.substr(0, prefix.size()) == prefix;
}

std::string_view Call::command_name() const {
  std::string_view name = command;
  if (!is_plugin_command(name)) return name;
  const auto bar = name.find('|');
  // "plugin:dialog", which has no '|', gives an empty name.
  return bar == std::string_view::npos ? std::string_view{} : name.substr(bar + 1);
}

std::string_view Call::set_name() const {
  std::string_view name = command;
  if (!is_plugin_command(name)) return {};
  // 7 is the length of "plugin:"; "plugin:fs" gives "fs".
  name.remove_prefix(7);
  return name.substr(0, name.find('|'));
}

}  // namespace tv::shell
