#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/json.hpp"
#include "shell/core/resource_table.hpp"

namespace tv::shell {

using Bytes = std::vector<std::uint8_t>;

// Where the calling page was loaded from: our own scheme (local) or anything else (remote).
struct Origin {
  enum class Kind { local, remote };
  Kind kind = Kind::local;
  std::string url;  // the page's address as the web view reports it

  bool is_local() const { return kind == Kind::local; }
};

struct Caller {
  Origin origin;
  std::string window_label;   // "main"
  std::string webview_label;  // "main"
};

// A JSON call carries `json` (an object). A byte call carries `raw` and the values the page sent
// beside the payload (`path`, `options`) in `beside`.
struct CallArguments {
  // Runs a task away from the main thread.
  using Elsewhere = std::function<void(std::function<void()>)>;

  CallArguments(Json json = Json::object(), std::optional<Bytes> raw = std::nullopt,
                Json beside = Json::object());
  CallArguments(const CallArguments&) = default;
  CallArguments& operator=(const CallArguments&) = default;
  CallArguments(CallArguments&& other) noexcept;
  CallArguments& operator=(CallArguments&& other) noexcept;
  ~CallArguments();

  Json json;
  std::optional<Bytes> raw;
  Json beside;
  // Set on values of a large body: they take about as long to free as to build, so the holder
  // that ends with them on the main thread has them freed here instead.
  Elsewhere free_elsewhere;

  bool is_raw() const { return raw.has_value(); }
};

// The one answer a call gets.
struct Answer {
  enum class Kind { json, bytes, error };
  Kind kind = Kind::json;
  Json value;   // the JSON result, or the error value (usually a string)
  Bytes bytes;  // only for Kind::bytes
};

// Answers a call exactly once, from any thread. The answer is handed to the main loop, which
// finishes the page's request; later answers are ignored. A call whose last responder copy is
// dropped without an answer is rejected, so the page never waits forever.
class Responder {
 public:
  using Deliver = std::function<void(Answer)>;              // runs on the main thread
  using Post = std::function<void(std::function<void()>)>;  // thread-safe hand-over to it

  Responder(Deliver deliver, Post post);

  void resolve(Json value) const;
  void resolve_bytes(Bytes bytes) const;
  void reject(Json error) const;

  bool answered() const;

 private:
  struct State;
  void answer(Answer a) const;
  std::shared_ptr<State> state_;
};

class ChannelSink;

// One host command call as the shell hands it to a command set or the router.
struct Call {
  std::string command;  // the full name as sent, e.g. "plugin:dialog|save" or "greet"
  CallArguments arguments;
  Caller caller;
  Responder responder;
  std::shared_ptr<ChannelSink> channels;  // delivers channel messages to the calling page
  PageLoadId page = kNoPageLoad;  // the load of the calling page; what it makes ends with it

  // "save" for "plugin:dialog|save"; the whole name when it has no "plugin:" prefix.
  std::string_view command_name() const;
  // "dialog" for "plugin:dialog|save"; empty when it has no "plugin:" prefix.
  std::string_view set_name() const;
};

// True for names of command-set commands: at least 7 bytes, beginning with "plugin:".
bool is_plugin_command(std::string_view command);

}  // namespace tv::shell
