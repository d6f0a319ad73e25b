#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "shell/core/call.hpp"
#include "shell/core/json.hpp"

namespace tv::shell {

// Hands channel messages to one page. Implementations keep send order across threads.
class ChannelSink {
 public:
  virtual ~ChannelSink() = default;
  virtual void deliver(std::uint64_t channel_id, Json message) = 0;
};

// A channel the page passed as an argument (`{"__channel__": id}`). Copies share the same page
// handler; `send` is thread-safe and messages arrive in the order they were sent.
class Channel {
 public:
  Channel(std::uint64_t id, std::shared_ptr<ChannelSink> sink);

  // The channel an argument value names, or nothing when the value is not a channel reference.
  static std::optional<Channel> from_argument(const Json& value, const Call& call);

  std::uint64_t id() const { return id_; }
  void send(Json message) const;

 private:
  std::uint64_t id_;
  std::shared_ptr<ChannelSink> sink_;
};

}  // namespace tv::shell
