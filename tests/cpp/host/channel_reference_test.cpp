/*
 * Feeds Channel::from_argument values that resemble a channel reference but are not one, and
 * expects no channel from each: a bare number, a string id, a negative id, an extra key, an empty
 * object and null, even though the call has a sink.
 */
#include <gtest/gtest.h>

#include <memory>

#include "shell/core/channel.hpp"
#include "tests/cpp/fakes/fake_app.hpp"

namespace {

using namespace tv::shell;

TEST(Channel, OnlyAChannelReferenceMakesAChannel) {
  Call call{"c", {}, {}, Responder([](Answer) {}, [](std::function<void()> t) { t(); }), nullptr};
  call.channels = std::make_shared<tv::test::RecordingSink>();
  for (const Json& value : {Json(4), Json{{"__channel__", "4"}}, Json{{"__channel__", -1}},
                            Json{{"__channel__", 1}, {"x", 2}}, Json::object(), Json()})
    EXPECT_FALSE(Channel::from_argument(value, call)) << value.dump();
}

}  // namespace
