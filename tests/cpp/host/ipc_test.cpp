/*
 * Checks how host calls are recognised, decoded into a command with arguments, and answered.
 * Decoding runs in two steps, which the decode helper chains: read_call_head judges the request
 * from its head alone and yields the command and caller origin, then read_call_body parses the
 * body, or for byte calls keeps it raw and reads the values from the X-TV-Args header. Refusals
 * come back as HttpResponse values: 403 for a wrong key, 400 with a JSON string body for malformed
 * calls. Further tests cover the random invoke key, the response built from an Answer, and the
 * scripts given to the page.
 */
#include "shell/core/ipc.hpp"

#include <gtest/gtest.h>

#include <set>

#include "shell/platform/random_source.hpp"

namespace {

using namespace tv::shell;

// Every request built below carries this 64-character key and decode checks against the same
// value, so only tests that alter the header meet a key refusal.
const std::string kKey = std::string(64, 'a');

// A call request: its head, and the body the request handler reads once the head is accepted.
struct Request {
  IpcRequest head;
  Bytes body;
};

// Builds a POST with the right key and a JSON content type; tests then change the method, a header
// or the body to reach one refusal at a time.
Request json_call(const std::string& path, const std::string& body) {
  Request r;
  r.head.method = "POST";
  r.head.path = path;
  r.head.headers = {{"x-tv-invoke-key", kKey}, {"content-type", "application/json"}};
  r.body = Bytes(body.begin(), body.end());
  return r;
}

// The request handler's two steps: the head, then (only when it is accepted) the body.
Result<DecodedCall, HttpResponse> decode(const Request& r) {
  auto head = read_call_head(r.head, kKey);
  // Returning on a refused head means the body is never parsed, which is why a wrong key is
  // reported even when the body is not JSON.
  if (!head) return unexpected(std::move(head.error()));
  return read_call_body(std::move(*head), r.body);
}

std::string text_of(const HttpResponse& r) { return std::string(r.body.begin(), r.body.end()); }

TEST(InvokeKey, IsFreshHexEveryTime) {
  std::set<std::string> keys;
  // Eight draws from the platform source must each be 64 lowercase hex digits, 32 bytes, and all
  // eight must differ.
  for (int i = 0; i < 8; ++i) {
    const std::string key = *make_invoke_key(platform::fill_random_bytes);
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 8u);
}

TEST(InvokeKey, IsEveryRandomByteInOrderAndNoneWithoutThem) {
  const auto counting = [](std::span<std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 8);
    return true;
  };
  // The counting source writes byte i as i*8, so the key starts 00, 08, 10, 18 and ends with f0,
  // f8 for byte 31: each byte becomes two lowercase hex digits, in order.
  EXPECT_EQ(*make_invoke_key(counting),
            "0008101820283038404850586068707880889098a0a8b0b8c0c8d0d8e0e8f0f8");
  // A source that reports failure yields an error instead of a key.
  const auto key = make_invoke_key([](std::span<std::uint8_t>) { return false; });
  ASSERT_FALSE(key);
  EXPECT_EQ(key.error(), "no random bytes for the invoke key");
}

TEST(CallDecoding, RefusesAMissingOrWrongKeyBeforeAnythingElse) {
  // Cases: header absent, one character short, same length but different, one character too long;
  // each gets 403 although the body is not JSON, showing the key is judged first.
  for (const auto& key : {std::string(), std::string(63, 'a'), std::string(64, 'b'), kKey + "a"}) {
    Request r = json_call("/__tv_ipc__/greet", "not json at all");
    if (key.empty())
      r.head.headers.erase("x-tv-invoke-key");
    else
      r.head.headers["x-tv-invoke-key"] = key;
    const auto decoded = decode(r);
    ASSERT_FALSE(decoded) << key;
    EXPECT_EQ(decoded.error().status, 403);
  }
}

TEST(CallDecoding, ReadsJsonCalls) {
  // The command is percent-decoded from the path (%3A to a colon, %7C to a bar), and the members
  // keep their written order, b before a.
  const auto decoded = decode(json_call("/__tv_ipc__/plugin%3Adialog%7Csave", R"({"b":1,"a":2})"));
  ASSERT_TRUE(decoded);
  const auto& call = *decoded;
  EXPECT_EQ(call.command, "plugin:dialog|save");
  EXPECT_FALSE(call.arguments.is_raw());
  EXPECT_EQ(call.arguments.json.dump(), R"({"b":1,"a":2})");
}

TEST(CallDecoding, ReadsByteCallsWithTheValuesBeside) {
  Request r = json_call("/__tv_ipc__/plugin%3Afs%7Cwrite_file", "");
  r.head.headers["content-type"] = "application/octet-stream";
  // The header carries percent-encoded JSON whose path member is read back below; the body bytes,
  // 0 and 255 included, stay raw.
  r.head.headers["x-tv-args"] = "%7B%22path%22%3A%22%2Ftmp%2Fa.png%22%2C%22options%22%3A%7B%7D%7D";
  r.body = {0, 1, 2, 255};
  const auto decoded = decode(r);
  ASSERT_TRUE(decoded);
  const auto& call = *decoded;
  ASSERT_TRUE(call.arguments.is_raw());
  EXPECT_EQ(*call.arguments.raw, (Bytes{0, 1, 2, 255}));
  EXPECT_EQ(call.arguments.beside["path"], "/tmp/a.png");
}

TEST(CallDecoding, AnswersMalformedCallsWithAnError) {
  const auto refused = [](const Request& r) {
    const auto decoded = decode(r);
    if (decoded) return std::string("<accepted>");
    const auto& response = decoded.error();
    EXPECT_EQ(response.status, 400);
    EXPECT_EQ(*response.header("Content-Type"), "application/json");
    // Each refusal body is a JSON string, so parsing and unwrapping it yields the plain message
    // compared below.
    return Json::parse(text_of(response)).get<std::string>();
  };
  EXPECT_EQ(refused(json_call("/__tv_ipc__/greet", "{name:")), "the call's arguments are not JSON");
  EXPECT_EQ(refused(json_call("/__tv_ipc__/greet", "")), "the call's arguments are not JSON");
  EXPECT_EQ(refused(json_call("/__tv_ipc__/greet", "[1]")),
            "the call's arguments must be a JSON object");
  EXPECT_EQ(refused(json_call("/__tv_ipc__/greet", "\"x\"")),
            "the call's arguments must be a JSON object");
  EXPECT_EQ(refused(json_call("/__tv_ipc__/", "{}")), "the call names no command");
  Request get = json_call("/__tv_ipc__/greet", "{}");
  get.head.method = "GET";
  EXPECT_EQ(refused(get), "host calls must be POST requests");
  // The body-size refusal is built by its own function, not through decode; only its status and
  // wording are checked here.
  const HttpResponse big = body_too_large_response();
  EXPECT_EQ(big.status, 400);
  EXPECT_NE(Json::parse(text_of(big)).get<std::string>().find("larger than"), std::string::npos);
  Request raw = json_call("/__tv_ipc__/greet", "x");
  raw.head.headers["content-type"] = "application/octet-stream";
  EXPECT_EQ(refused(raw), "a byte call needs the X-TV-Args header");
  // The header now decodes to an empty array, valid JSON but not an object.
  raw.head.headers["x-tv-args"] = "%5B%5D";
  EXPECT_EQ(refused(raw), "the X-TV-Args header is not a JSON object");
  Request text = json_call("/__tv_ipc__/greet", "x");
  text.head.headers["content-type"] = "text/plain";
  EXPECT_EQ(refused(text), "unsupported content type of a call: text/plain");
}

TEST(CallDecoding, RefusesNestingBeyondTheLimitInBodyAndHeader) {
  const auto deep = [](std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
  };
  const auto refusal = [](const Request& r) {
    const auto decoded = decode(r);
    return decoded ? std::string("<accepted>")
                   : Json::parse(text_of(decoded.error())).get<std::string>();
  };
  // 255 array levels inside the outer object make 256 in all and are accepted; 256 inside make 257
  // and are refused, as are 30000, in the body and likewise in the header's options member.
  EXPECT_EQ(refusal(json_call("/__tv_ipc__/greet", "{\"a\":" + deep(255) + "}")), "<accepted>");
  for (const std::size_t levels : {256u, 30'000u}) {
    EXPECT_EQ(refusal(json_call("/__tv_ipc__/greet", "{\"a\":" + deep(levels) + ",\"b\":1}")),
              "the call's arguments nest deeper than 256 levels");
    Request raw = json_call("/__tv_ipc__/plugin%3Afs%7Cwrite_file", "");
    raw.head.headers["content-type"] = "application/octet-stream";
    raw.head.headers["x-tv-args"] = "%7B%22options%22%3A" + deep(levels) + "%7D";
    EXPECT_EQ(refusal(raw), "the X-TV-Args header nests deeper than 256 levels");
  }
}

TEST(CallHead, IsJudgedWithoutTheBody) {
  // A keyless call is refused whatever its body, before a byte of it is read.
  Request keyless = json_call("/__tv_ipc__/greet", "");
  keyless.head.headers.erase("x-tv-invoke-key");
  EXPECT_EQ(read_call_head(keyless.head, kKey).error().status, 403);

  Request sandboxed = json_call("/__tv_ipc__/plugin%3Aapp%7Cname", "");
  // An Origin of null marks a sandboxed caller; with the right key the head is still accepted, but
  // the origin stays non-local through both steps.
  sandboxed.head.headers["origin"] = "null";
  const auto head = read_call_head(sandboxed.head, kKey);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->command, "plugin:app|name");
  EXPECT_FALSE(head->origin.is_local());
  const auto call = read_call_body(*head, Bytes{'{', '}'});
  ASSERT_TRUE(call);
  EXPECT_FALSE(call->origin.is_local());
}

TEST(CallRequest, IsAPostUnderTheCallPrefixOnly) {
  EXPECT_TRUE(is_call_request("POST", "/__tv_ipc__/greet"));
  EXPECT_TRUE(is_call_request("POST", "/__tv_ipc__/"));
  EXPECT_FALSE(is_call_request("GET", "/__tv_ipc__/greet"));
  EXPECT_FALSE(is_call_request("HEAD", "/__tv_ipc__/greet"));
  EXPECT_FALSE(is_call_request("OPTIONS", "/__tv_ipc__/greet"));
  EXPECT_FALSE(is_call_request("POST", "/index.html"));
  // The prefix needs its trailing slash: the bare path without it is not a call.
  EXPECT_FALSE(is_call_request("POST", "/__tv_ipc__"));
}

TEST(AnswerResponse, CarriesStatusTypeAndOrigin) {
  const auto resolved = answer_response({Answer::Kind::json, Json{{"b", 1}, {"a", 2}}, {}});
  EXPECT_EQ(resolved.status, 200);
  EXPECT_EQ(text_of(resolved), R"({"b":1,"a":2})");
  // Answers name the app's own origin as the one allowed to read them.
  EXPECT_EQ(*resolved.header("Access-Control-Allow-Origin"), "tolvane://localhost");
  const auto bytes = answer_response({Answer::Kind::bytes, Json(), Bytes{9, 8}});
  EXPECT_EQ(*bytes.header("Content-Type"), "application/octet-stream");
  EXPECT_EQ(bytes.body, (Bytes{9, 8}));
  // An error answer gets status 400 with the message written as a JSON string.
  const auto rejected = answer_response({Answer::Kind::error, Json("Command x not found"), {}});
  EXPECT_EQ(rejected.status, 400);
  EXPECT_EQ(text_of(rejected), "\"Command x not found\"");
  // Text that is not UTF-8 must not stop the answer.
  const auto broken = answer_response({Answer::Kind::json, Json(std::string("a\xff")), {}});
  EXPECT_EQ(broken.status, 200);
}

TEST(PageScripts, CarryTheKeyAndDeliverInOrder) {
  const std::string script = ipc_init_script(kKey);
  // The setup script embeds the key and the call URL as quoted strings and checks the page's
  // protocol and host before use.
  EXPECT_NE(script.find("\"" + kKey + "\""), std::string::npos);
  EXPECT_NE(script.find("\"tolvane://localhost/__tv_ipc__/\""), std::string::npos);
  EXPECT_NE(script.find("location.protocol !== \"tolvane:\" || location.host !== \"localhost\""),
            std::string::npos);
  EXPECT_EQ(
      channel_delivery_script(7, Json{{"event", "Progress"}, {"text", "</script>\u2028"}}),
      R"(window.__TV_IPC__ && window.__TV_IPC__.deliver(7, {"event":"Progress","text":"</script>\u2028"});)");
}

TEST(CallDecoding, RefusesArgumentsOfMoreValuesThanAnyCallHolds) {
  // The rule at a small limit: a wide object and a long array at it and one value past it;
  // commas and colons inside strings are no values.
  constexpr std::size_t kLimit = 40;
  const auto wide = [](std::size_t keys) {
    std::string text = "{\"name\":\"x\"";
    for (std::size_t i = 1; i < keys; ++i) text += ",\"k" + std::to_string(i) + "\":0";
    return text + "}";
  };
  const auto array = [](std::size_t elements) {
    std::string text = "{\"name\":[0";
    for (std::size_t i = 2; i < elements; ++i) text += ",0";
    return text + "]}";
  };
  const auto read = [](const std::string& text, std::size_t limit) {
    const Request r = json_call("/__tv_ipc__/greet", text);
    auto head = read_call_head(r.head, kKey);
    EXPECT_TRUE(head);
    // The third argument lowers the value limit for this test; decode uses the default.
    const auto decoded = read_call_body(std::move(*head), r.body, limit);
    return decoded ? std::string("read") : text_of(decoded.error());
  };
  const std::string refused = "\"the call's arguments hold more than 40 values\"";
  const std::pair<std::string, std::string> cases[] = {
      {wide(kLimit / 2), "read"},
      {array(kLimit), "read"},
      {"{\"name\":\"" + std::string(3 * kLimit, ',') + std::string(kLimit, ':') + "\"}", "read"},
      // An escaped quote does not end the string.
      {"{\"name\":\"\\\"" + std::string(2 * kLimit, ',') + "\"}", "read"},
      {wide(kLimit / 2 + 1), refused},
      {array(kLimit + 1), refused},
      // Deep text that is also long is refused for its depth, as before.
      {std::string(300, '[') + std::string(2 * kLimit, ','),
       "\"the call's arguments nest deeper than 256 levels\""},
  };
  for (const auto& [text, outcome] : cases) EXPECT_EQ(read(text, kLimit), outcome) << text;

  // The limit of every call, counted without building anything: text that would fail as JSON
  // at its first comma is refused for its count only past the millionth value.
  const auto commas = [](std::size_t values) {
    // The text ends right after the commas, so it is never JSON; at 1000000 values (one colon,
    // 999998 commas, plus one) it passes the count and fails as not JSON, while one comma more is
    // refused for its count first.
    return decode(json_call("/__tv_ipc__/greet", "{\"name\":[" + std::string(values - 2, ',')));
  };
  EXPECT_EQ(text_of(commas(1'000'000).error()), "\"the call's arguments are not JSON\"");
  EXPECT_EQ(text_of(commas(1'000'001).error()),
            "\"the call's arguments hold more than 1000000 values\"");
}

}  // namespace
