/*
 * Checks how JSON from outside the host is read: duplicate member names, values as written,
 * reasons for refusal, the per-run hash key, and the size check. Duplicate keys keep their first
 * position and their last value, both in small objects compared pairwise and in larger ones that
 * go through the hashed index, and random texts are compared against the library's own ordered
 * parse. read_outside_json adds a reason to each refusal, a fixed depth message or the library's
 * exception text. The hash key is taken from the probe program named at build time, started twice.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "shell/core/json.hpp"

#ifndef TV_JSON_HASH_KEY_PROBE
#error "TV_JSON_HASH_KEY_PROBE must name the probe program"
#endif

namespace {

using namespace tv::shell;

std::string read_back(const std::string& text) {
  auto value = parse_outside_json(text);
  // A refused text reads back as the word refused, so results and refusals compare as one string.
  return value ? value->dump() : "refused";
}

// The text of an object with the given members, written as they come.
std::string object_text(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string text = "{";
  for (const auto& [key, value] : members) {
    // A size above one means a member is already written, so a comma goes before the next.
    if (text.size() > 1) text += ',';
    text += Json(key).dump() + ":" + value;
  }
  return text + "}";
}

TEST(OutsideJsonReading, KeepsFirstPositionsAndLastValuesOfDuplicateKeys) {
  struct Case {
    std::string text;
    std::string read;
  };
  // Eight members or fewer are compared pairwise, more go through the hashed index: both roads.
  std::vector<std::pair<std::string, std::string>> wide, wide_read;
  // Forty distinct keys put the object past eight members onto the hashed road; then k3 and k39
  // repeat, and the expected text keeps both at their first places with their last values, "last"
  // and null.
  for (int i = 0; i < 40; ++i) wide.emplace_back("k" + std::to_string(i), std::to_string(i));
  wide_read = wide;
  wide.emplace_back("k3", "\"again\"");
  wide.emplace_back("k39", "null");
  wide.emplace_back("k3", "\"last\"");
  wide_read[3].second = "\"last\"";
  wide_read[39].second = "null";
  // 100000 members all named a are one key, ending with the value 2.
  std::vector<std::pair<std::string, std::string>> same(100'000, {"a", "1"});
  same.back().second = "2";

  const Case cases[] = {
      {R"({"b":1,"a":2,"b":3})", R"({"b":3,"a":2})"},
      {R"({"z":1,"a":2,"m":3})", R"({"z":1,"a":2,"m":3})"},
      // A later value replaces the earlier whole; objects are not merged.
      {R"({"a":{"x":1},"b":0,"a":{"y":2}})", R"({"a":{"y":2},"b":0})"},
      {R"([{"a":1,"a":2},{"a":3}])", R"([{"a":2},{"a":3}])"},
      {R"({"":1,"\u0000":2,"":3})", R"({"":3,"\u0000":2})"},
      // Keys that differ only after escaping are different keys; equal ones after escaping are one.
      {R"({"\u00e9":1,"é":2,"e":3})", R"({"é":2,"e":3})"},
      {object_text(wide), object_text(wide_read)},
      {object_text(same), R"({"a":2})"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_back(c.text), c.read) << c.text.substr(0, 80);
}

// Random objects full of duplicates at every depth read exactly as the library's own ordered
// parser reads them, on both roads of every object.
TEST(OutsideJsonReading, ReadsLikeTheLibrarysOrderedParser) {
  // A fixed seed makes each run generate the same 300 texts, so a failure can be reproduced.
  std::mt19937 random(20261216);
  const auto pick = [&random](int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n));
  };
  std::function<std::string(int)> value = [&](int depth) -> std::string {
    // Past depth 3 only the four scalar kinds are picked, which bounds the nesting; above that,
    // arrays and objects can also appear.
    switch (depth > 3 ? pick(4) : pick(6)) {
      case 0:
        return std::to_string(pick(1000) - 500);
      case 1:
        return pick(2) ? "true" : "null";
      case 2:
        return Json("s" + std::to_string(pick(50))).dump();
      case 3:
        return std::to_string(pick(1000)) + ".25";
      case 4: {
        std::string text = "[";
        for (int i = pick(5); i > 0; --i) text += value(depth + 1) + (i > 1 ? "," : "");
        return text + "]";
      }
      default: {
        std::vector<std::pair<std::string, std::string>> members;
        // Up to 39 members drawn from 1 to 30 names repeat keys whenever members outnumber names,
        // and objects fall on both sides of the eight-member line.
        const int keys = 1 + pick(30);
        for (int i = pick(40); i > 0; --i)
          members.emplace_back("k" + std::to_string(pick(keys)), value(depth + 1));
        return object_text(members);
      }
    }
  };
  for (int round = 0; round < 300; ++round) {
    const std::string text = value(0);
    EXPECT_EQ(read_back(text), Json::parse(text).dump()) << text;
  }
}

TEST(OutsideJsonReading, KeepsValuesAsTheyWereWritten) {
  const std::string text =
      R"({"big":18446744073709551615,"neg":-9223372036854775808,"f":1.5e300,"s":"a\"\\\n\u3042","e":[],"o":{},"n":null})";
  EXPECT_EQ(
      read_back(text),
      R"({"big":18446744073709551615,"neg":-9223372036854775808,"f":1.5e+300,"s":"a\"\\\nあ","e":[],"o":{},"n":null})");
  const std::string long_text(1'000'000, 'x');
  EXPECT_EQ(parse_outside_json("[\"" + long_text + "\"]")->at(0), long_text);
}

TEST(OutsideJsonReading, SaysWhyTextIsRefused) {
  // 300 levels exceed the default limit; the second argument sets a lower limit, so two levels are
  // too deep at a limit of 1.
  const auto deep = read_outside_json(std::string(300, '[') + std::string(300, ']'));
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error().refusal, JsonRefusal::too_deep);
  EXPECT_EQ(deep.error().message, "the JSON nests deeper than 256 levels");
  EXPECT_EQ(read_outside_json("[[1]]", 1).error().refusal, JsonRefusal::too_deep);
  // Each of these is not_json, and the message starts with the library's exception prefix even for
  // the out-of-range number.
  for (const char* text : {"<!doctype html>", R"({"a":1,})", "[1e999]"}) {
    const auto refused = read_outside_json(text);
    ASSERT_FALSE(refused) << text;
    EXPECT_EQ(refused.error().refusal, JsonRefusal::not_json) << text;
    EXPECT_EQ(refused.error().message.rfind("[json.exception.", 0), 0u) << refused.error().message;
  }
}

// A key that every run shares could be learnt once and used on every host.
TEST(OutsideJsonReading, EachRunDrawsAKeyOfItsOwnForTheMemberNames) {
  const auto key_of_a_run = [] {
    std::string key;
    // Runs the probe as a child process and collects its whole output; 33 characters are 32 hex
    // digits and the newline from its printf, and two runs must differ.
    FILE* run = popen(TV_JSON_HASH_KEY_PROBE, "r");
    if (!run) return key;
    for (int c; (c = std::fgetc(run)) != EOF;) key += static_cast<char>(c);
    EXPECT_EQ(pclose(run), 0);
    return key;
  };
  const std::string first = key_of_a_run(), second = key_of_a_run();
  EXPECT_EQ(first.size(), 33u) << first;
  EXPECT_NE(first, second);
}

TEST(OutsideJsonSize, TellsLargeTextFromSmall) {
  struct Case {
    Json value;
    std::size_t bytes;
    bool exceeds;
  };
  // Cases sit on both sides of each budget: a 1000000-character string fits 1000100 bytes, 10000
  // ones exceed 1000, and 200 nested empty arrays exceed 64 bytes where 20 do not.
  const Case cases[] = {
      {Json{{"name", "world"}}, 64, false},
      {Json{{"name", std::string(100, 'x')}}, 64, true},
      {Json(std::string(1'000'000, 'x')), 1'000'100, false},
      {Json(std::vector<int>(10'000, 1)), 1'000, true},
      {Json{{std::string(70, 'k'), 1}}, 64, true},
      {Json::parse(std::string(200, '[') + std::string(200, ']')), 64, true},
      {Json::parse(std::string(20, '[') + std::string(20, ']')), 64, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(json_text_exceeds(c.value, c.bytes), c.exceeds) << c.value.dump().substr(0, 60);
}

}  // namespace
