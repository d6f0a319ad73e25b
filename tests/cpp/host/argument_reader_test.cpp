/*
 * Checks how ArgumentReader reads a call's named arguments: required and optional values, integers
 * within their type, resource ids, screen coordinates, nested objects, channels, and calls whose
 * payload is bytes. Each test makes a RecordedCall for "plugin:x|do" with JSON arguments and reads
 * them through the reader. outcome turns each Result into JSON, so values and refusals are
 * compared in one form. Refusals are built by invalid_args_text from the key, the command name
 * "do" and a reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/core/arguments.hpp"
#include "tests/cpp/fakes/recorded_call.hpp"

namespace tv::shell {
namespace {

using test::RecordedCall;

// A channel sink that drops every message, for the channel test.
struct NoSink : ChannelSink {
  void deliver(std::uint64_t, Json) override {}
};

// The command name is fixed as "do" to match "plugin:x|do", which every test here calls.
std::string refused(std::string_view key, std::string_view reason) {
  return invalid_args_text(key, "do", reason);
}

// What a reader made `read` of: the value as JSON, or the refusal.
template <typename T>
Json outcome(const Result<T>& read) {
  // A refusal becomes {"refused": text}, so it can never equal a successful value in EXPECT_EQ.
  if (!read) return Json{{"refused", read.error()}};
  // An optional string is unwrapped by hand, with both absent and null reading as JSON null; the
  // other branch is compiled only for types Json can take directly.
  if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    return *read ? Json(**read) : Json();
  } else {
    return Json(*read);
  }
}

TEST(ArgumentReader, RequiredArgumentsAreThereOrRefusedInOneForm) {
  RecordedCall c("plugin:x|do", Json{{"n", 5}, {"nothing", nullptr}});
  const ArgumentReader arguments(c.call);
  EXPECT_EQ(outcome(arguments.required<std::int64_t>("n")), 5);
  EXPECT_EQ(outcome(arguments.required<std::int64_t>("m")),
            Json({{"refused", refused("m", "command do missing required key m")}}));
  // A null that is present is a value of the wrong kind, not a missing one.
  EXPECT_EQ(outcome(arguments.required<std::int64_t>("nothing")),
            Json({{"refused", refused("nothing", "invalid type: unit value, expected i64")}}));
  // A number sent where a string is read is refused, not turned into text.
  EXPECT_EQ(outcome(arguments.required<std::string>("n")),
            Json({{"refused", refused("n", "invalid type: integer `5`, expected a string")}}));
}

// Absent and null both read as no value; a value of the wrong kind is refused rather than treated
// as absent.
TEST(ArgumentReader, OptionalArgumentsAreAbsentOrNullOrOfTheirKindNeverPassedOver) {
  RecordedCall c("plugin:x|do", Json{{"label", "main"}, {"none", nullptr}, {"wrong", 7}});
  const ArgumentReader arguments(c.call);
  EXPECT_EQ(outcome(arguments.optional<std::string>("label")), "main");
  EXPECT_EQ(outcome(arguments.optional<std::string>("absent")), Json());
  EXPECT_EQ(outcome(arguments.optional<std::string>("none")), Json());
  EXPECT_EQ(outcome(arguments.optional<std::string>("wrong")),
            Json({{"refused", refused("wrong", "invalid type: integer `7`, expected a string")}}));
}

// With raw bytes in the payload, named reads see no arguments: required refuses, optional gives no
// value, and only beside_payload reads the values kept beside the bytes.
TEST(ArgumentReader, AByteCallHasNoNamedArgumentsButItsValuesBesideThePayload) {
  RecordedCall c("plugin:x|do");
  c.call.arguments.raw = Bytes{1, 2};
  c.call.arguments.beside = Json{{"path", "/tmp/x"}};
  EXPECT_EQ(outcome(ArgumentReader(c.call).required<std::string>("path")),
            Json({{"refused", refused("path",
                                      "command do expected a value for key path but the IPC call "
                                      "used a bytes payload")}}));
  EXPECT_EQ(outcome(ArgumentReader(c.call).optional<std::string>("path")), Json());
  EXPECT_EQ(outcome(ArgumentReader::beside_payload(c.call).required<std::string>("path")),
            "/tmp/x");
}

// Each sent value is read as u32, i32 and u8; a value in range comes back unchanged, while one out
// of range, a float or a string is refused with a reason that names both the value and the type.
// For example, 4294967296 is 2^32 and would become 0 if cut to 32 bits; here it is refused.
TEST(ArgumentReader, IntegersAreReadWithinTheirTypeNeverCutToFit) {
  struct Case {
    Json sent;
    Json u32;  // what a u32 reads; a text is the refusal's reason
    Json i32;
    Json u8;
  };
  const auto type_error = [](const char* found, const char* type) {
    return std::string("invalid type: ") + found + ", expected " + type;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {255, 255, 255, 255},
      {256, 256, 256, type_error("integer `256`", "u8")},
      {-1, type_error("integer `-1`", "u32"), -1, type_error("integer `-1`", "u8")},
      {4294967295u, 4294967295u, type_error("integer `4294967295`", "i32"),
       type_error("integer `4294967295`", "u8")},
      {4294967296u, type_error("integer `4294967296`", "u32"),
       type_error("integer `4294967296`", "i32"), type_error("integer `4294967296`", "u8")},
      {4294967297u, type_error("integer `4294967297`", "u32"),
       type_error("integer `4294967297`", "i32"), type_error("integer `4294967297`", "u8")},
      {std::numeric_limits<std::uint64_t>::max(),
       type_error("integer `18446744073709551615`", "u32"),
       type_error("integer `18446744073709551615`", "i32"),
       type_error("integer `18446744073709551615`", "u8")},
      {-2147483648LL, type_error("integer `-2147483648`", "u32"), -2147483648LL,
       type_error("integer `-2147483648`", "u8")},
      {2147483648LL, 2147483648LL, type_error("integer `2147483648`", "i32"),
       type_error("integer `2147483648`", "u8")},
      {1.0, type_error("floating point `1.0`", "u32"), type_error("floating point `1.0`", "i32"),
       type_error("floating point `1.0`", "u8")},
      {"1", type_error("string \"1\"", "u32"), type_error("string \"1\"", "i32"),
       type_error("string \"1\"", "u8")},
  };
  // A text in the table stands for the reason of a refusal; any other value is the number that
  // should be read.
  const auto expect = [](const Json& read, const Json& wanted, const Json& sent) {
    if (wanted.is_string()) {
      EXPECT_EQ(read, Json({{"refused", refused("n", wanted.get<std::string>())}})) << sent;
    } else {
      EXPECT_EQ(read, wanted) << sent;
    }
  };
  for (const auto& c : cases) {
    RecordedCall call("plugin:x|do", Json{{"n", c.sent}});
    const ArgumentReader arguments(call.call);
    expect(outcome(arguments.required<std::uint32_t>("n")), c.u32, c.sent);
    expect(outcome(arguments.required<std::int32_t>("n")), c.i32, c.sent);
    expect(outcome(arguments.required<std::uint8_t>("n")), c.u8, c.sent);
  }
}

// 8589934593 is 2^33 + 1 and would read as 1 if cut to 32 bits; each of these ids must be refused
// with the u32 reason instead.
TEST(ArgumentReader, AResourceIdIsAU32AndLargerOnesAreRefusedNotTruncated) {
  for (const std::uint64_t rid : {4294967296ull, 4294967297ull, 8589934593ull}) {
    RecordedCall c("plugin:x|do", Json{{"rid", rid}});
    const auto read = ArgumentReader(c.call).resource_id();
    ASSERT_FALSE(read.has_value()) << rid;
    EXPECT_EQ(read.error(), invalid_args_text("rid", "do",
                                              "invalid type: integer `" + std::to_string(rid) +
                                                  "`, expected u32"));
  }
  // The largest u32 is still read as an id.
  RecordedCall c("plugin:x|do", Json{{"rid", 4294967295u}});
  EXPECT_EQ(ArgumentReader(c.call).resource_id(), 4294967295u);
}

// Coordinates up to 16777216 (2^24) in either direction are read, fractions included; 16777216.5,
// larger values, infinity and NaN are refused.
TEST(ArgumentReader, ScreenCoordinatesAreFiniteAndWithinTheSystemsRange) {
  struct Case {
    double sent;
    bool read;
  };
  for (const auto& c :
       {Case{0, true}, Case{-12.5, true}, Case{16777216.0, true}, Case{-16777216.0, true},
        Case{16777216.5, false}, Case{1e308, false}, Case{-1e308, false}, Case{2147483648.0, false},
        Case{std::numeric_limits<double>::infinity(), false}, Case{std::nan(""), false}}) {
    RecordedCall call("plugin:x|do", Json{{"x", c.sent}});
    const auto read = ArgumentReader(call.call).screen_coordinate("x");
    EXPECT_EQ(read.has_value(), c.read) << c.sent;
    if (read) {
      // Exact double comparison: an accepted coordinate is returned unrounded.
      EXPECT_EQ(*read, c.sent);
    } else {
      // rfind at position 0 checks only the start of the reason, since the rest holds the float as
      // formatted text.
      EXPECT_EQ(
          read.error().rfind(invalid_args_text("x", "do", "invalid type: floating point `"), 0), 0u)
          << read.error();
    }
  }
  RecordedCall text("plugin:x|do", Json{{"x", "1"}});
  EXPECT_FALSE(ArgumentReader(text.call).screen_coordinate("x").has_value());
}

TEST(ArgumentReader, ObjectsAreReadMemberByMemberUnderTheSameCommand) {
  RecordedCall c("plugin:x|do",
                 Json{{"options", {{"title", 3}}}, {"flat", "x"}, {"none", nullptr}});
  const ArgumentReader arguments(c.call);
  // The outer Result carries a refusal and the inner optional says whether the key held an object;
  // members read from it are refused under their own key ("title") and the same command.
  const auto options = arguments.optional_object("options", "struct Options");
  ASSERT_TRUE(options.has_value());
  ASSERT_TRUE(options->has_value());
  EXPECT_EQ(outcome((*options)->optional<std::string>("title")),
            Json({{"refused", refused("title", "invalid type: integer `3`, expected a string")}}));
  const auto flat = arguments.optional_object("flat", "struct Options");
  ASSERT_FALSE(flat.has_value());
  // The second argument to optional_object is the wording used after "expected" when the value is
  // not an object.
  EXPECT_EQ(flat.error(), refused("flat", "invalid type: string \"x\", expected struct Options"));
  const auto none = arguments.optional_object("none", "struct Options");
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->has_value());
}

TEST(ArgumentReader, AChannelIsAReferenceToOneOfThePagesChannels) {
  // A channel is sent as an object holding its id under "__channel__".
  RecordedCall c("plugin:x|do", Json{{"onEvent", {{"__channel__", 4}}}, {"bad", 5}});
  c.call.channels = std::make_shared<NoSink>();
  const ArgumentReader arguments(c.call);
  const auto channel = arguments.channel("onEvent");
  ASSERT_TRUE(channel.has_value());
  EXPECT_EQ(channel->id(), 4u);
  EXPECT_EQ(arguments.channel("bad").error(),
            refused("bad", "invalid type: integer `5`, expected a channel"));
  // The outer Result holds a value here; it is the inner optional that is empty.
  EXPECT_FALSE(arguments.optional_channel("absent")->has_value());
  // An optional channel of the wrong kind is refused, not read as absent.
  EXPECT_FALSE(arguments.optional_channel("bad").has_value());
}

}  // namespace
}  // namespace tv::shell
