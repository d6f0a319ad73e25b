/*
 * call_set wraps the command and JSON arguments in a RecordedCall, sets its raw body, side
 * arguments, channel sink and page load, and passes the call to the set. It returns whether the
 * set handled the call, along with the recorded answer.
 */
#include "tests/cpp/sets/call_set.hpp"

#include "tests/cpp/fakes/recorded_call.hpp"

namespace tv::sets::testing {

CallOutcome call_set(shell::CommandSet& set, test::FakeApp& app, const std::string& command,
                     shell::Json arguments, std::optional<shell::Bytes> raw, shell::Json beside,
                     std::shared_ptr<shell::ChannelSink> sink, shell::PageLoadId page) {
  test::RecordedCall recorded(command, std::move(arguments));
  recorded.call.arguments.raw = std::move(raw);
  recorded.call.arguments.beside = std::move(beside);
  recorded.call.channels = std::move(sink);
  recorded.call.page = page;
  const bool handled = set.handle(recorded.call, app);
  return CallOutcome{handled, recorded.answer()};
}

}  // namespace tv::sets::testing
