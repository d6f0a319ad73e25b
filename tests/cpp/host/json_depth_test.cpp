#include <gtest/gtest.h>

#include <string>

#include "shell/core/json.hpp"

namespace {

using namespace tv::shell;

enum class Shape { arrays, objects, mixed };

// A value of exactly `depth` nested arrays and objects.
std::string nested(Shape shape, std::size_t depth) {
  std::string open, close;
  for (std::size_t level = 0; level < depth; ++level) {
    const bool array = shape == Shape::arrays || (shape == Shape::mixed && level % 2 == 0);
    open += array ? "[" : "{\"a\":";
    close += array ? ']' : '}';
  }
  return open + "1" + std::string(close.rbegin(), close.rend());
}

TEST(OutsideJson, IsRefusedBeyondTheDepthLimitBeforeParsing) {
  struct Case {
    Shape shape;
    std::size_t depth;
    bool accepted;
  };
  const Case cases[] = {
      {Shape::arrays, 1, true},         {Shape::objects, 255, true},
      {Shape::mixed, 256, true},        {Shape::arrays, 257, false},
      {Shape::objects, 257, false},     {Shape::mixed, 1000, false},
      {Shape::objects, 100'000, false}, {Shape::arrays, 1'000'000, false},
  };
  for (const auto& c : cases) {
    // A member after the deep value makes the object grow once the value is in place, which is
    // where an unlimited parse copies the whole value recursively.
    const std::string text = "[" + nested(c.shape, c.depth - 1) + "]";
    const std::string grown = "{\"deep\":" + nested(c.shape, c.depth - 1) + ",\"name\":\"x\"}";
    for (const auto& t : {text, grown}) {
      const auto parsed = parse_outside_json(t);
      EXPECT_EQ(parsed.has_value(), c.accepted) << c.depth;
      if (!c.accepted) {
        EXPECT_EQ(parsed.error(), JsonRefusal::too_deep) << c.depth;
      }
    }
  }
}

TEST(OutsideJson, CountsOnlyBracketsOutsideStrings) {
  const std::string brackets(10'000, '[');
  EXPECT_TRUE(parse_outside_json("{\"a\":\"" + brackets + "\"}"));
  EXPECT_TRUE(parse_outside_json("[\"\\\"" + brackets + "\"]"));
  EXPECT_TRUE(parse_outside_json("[\"\\\\\"," + nested(Shape::arrays, 255) + "]"));
  EXPECT_EQ(parse_outside_json("[\"\\\\\"," + nested(Shape::arrays, 256) + "]").error(),
            JsonRefusal::too_deep);
  // Closing more than was opened does not buy depth.
  EXPECT_EQ(parse_outside_json("]]]]" + nested(Shape::arrays, 300)).error(), JsonRefusal::too_deep);
}

TEST(OutsideJson, TellsTextThatIsNoJson) {
  for (const char* text : {"", "{", "[1,]", "{\"a\" 1}", "nul", "\"\xff\"", "[1] 2", "/* */ 1"}) {
    const auto parsed = parse_outside_json(text);
    ASSERT_FALSE(parsed) << text;
    EXPECT_EQ(parsed.error(), JsonRefusal::not_json) << text;
  }
  // Nothing may follow the value, not even behind a NUL byte.
  for (const std::string& text : {std::string("{\"name\":\"x\"}\0{\"more\":1}", 23),
                                  std::string("{\"name\":\"x\"}\0", 13), std::string("\0", 1)}) {
    ASSERT_FALSE(parse_outside_json(text)) << text;
    EXPECT_EQ(parse_outside_json(text).error(), JsonRefusal::not_json);
  }
  EXPECT_EQ(parse_outside_json(R"({"b":[1,{"c":null}],"a":"測"})")->dump(),
            R"({"b":[1,{"c":null}],"a":"測"})");
}

}  // namespace
