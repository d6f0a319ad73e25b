// The channel references a page passes as arguments (`{"__channel__": id}`): what names a channel
// and where its messages go.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/support/fuzz_call.hpp"
#include "shell/core/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tv::shell;
  auto arguments = parse_outside_json({reinterpret_cast<const char*>(data), size});
  if (!arguments) return 0;
  const auto sink = std::make_shared<tv::fuzz::RecordingSink>();
  const Call call = tv::fuzz::page_call("plugin:updater|download", Json::object(), sink);
  const auto check = [&](const Json& value) {
    const auto channel = Channel::from_argument(value, call);
    if (!channel) return;
    // A channel is named by exactly one non-negative whole number, and delivers to that id.
    if (!value.is_object() || value.size() != 1) std::abort();
    const Json& id = value.at("__channel__");
    if (!id.is_number_integer() || (id.get<std::int64_t>() < 0 && !id.is_number_unsigned()))
      std::abort();
    if (id.get<std::uint64_t>() != channel->id()) std::abort();
    const std::size_t before = sink->delivered.size();
    channel->send(Json{{"event", "Progress"}});
    if (sink->delivered.size() != before + 1 || sink->delivered.back().first != channel->id())
      std::abort();
  };
  check(*arguments);
  // Commands look their channels up as members of the arguments (`onEvent`, `handler`).
  if (arguments->is_object())
    for (const Json& member : *arguments) check(member);
  return 0;
}
