/*
 * Builds channels from {"__channel__": id} arguments and forwards each send to the calling page's
 * shared sink.
 */
#include "shell/core/channel.hpp"

namespace tv::shell {

Channel::Channel(std::uint64_t id, std::shared_ptr<ChannelSink> sink)
    : id_(id), sink_(std::move(sink)) {}

std::optional<Channel> Channel::from_argument(const Json& value, const Call& call) {
  // Exactly one member is allowed, so {"__channel__": 3, "x": 1} is refused, as is any call
  // without a sink.
  if (!value.is_object() || value.size() != 1 || !call.channels) return std::nullopt;
  const auto it = value.find("__channel__");
  if (it == value.end() || !it->is_number_integer()) return std::nullopt;
  // Negative ids such as -1 are refused.
  if (!it->is_number_unsigned() && it->get<std::int64_t>() < 0) return std::nullopt;
  return Channel(it->get<std::uint64_t>(), call.channels);
}

void Channel::send(Json message) const { sink_->deliver(id_, std::move(message)); }

}  // namespace tv::shell
