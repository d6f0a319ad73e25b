#include "shell/core/ipc.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace tv::shell;

const std::string kKey = std::string(64, 'a');

IpcRequest json_call(const std::string& path, const std::string& body) {
  IpcRequest r;
  r.method = "POST";
  r.path = path;
  r.headers = {{"x-tv-invoke-key", kKey}, {"content-type", "application/json"}};
  r.body = Bytes(body.begin(), body.end());
  return r;
}

std::string text_of(const HttpResponse& r) { return std::string(r.body.begin(), r.body.end()); }

TEST(InvokeKey, IsFreshHexEveryTime) {
  std::set<std::string> keys;
  for (int i = 0; i < 8; ++i) {
    const std::string key = *make_invoke_key();
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 8u);
}

TEST(DecodeCall, RefusesAMissingOrWrongKeyBeforeAnythingElse) {
  for (const auto& key : {std::string(), std::string(63, 'a'), std::string(64, 'b'), kKey + "a"}) {
    IpcRequest r = json_call("/__tv_ipc__/greet", "not json at all");
    if (key.empty())
      r.headers.erase("x-tv-invoke-key");
    else
      r.headers["x-tv-invoke-key"] = key;
    const auto decoded = decode_call(r, kKey);
    ASSERT_FALSE(decoded) << key;
    EXPECT_EQ(decoded.error().status, 403);
  }
}

TEST(DecodeCall, ReadsJsonCalls) {
  const auto decoded =
      decode_call(json_call("/__tv_ipc__/plugin%3Adialog%7Csave", R"({"b":1,"a":2})"), kKey);
  ASSERT_TRUE(decoded);
  const auto& call = *decoded;
  EXPECT_EQ(call.command, "plugin:dialog|save");
  EXPECT_FALSE(call.arguments.is_raw());
  EXPECT_EQ(call.arguments.json.dump(), R"({"b":1,"a":2})");
}

TEST(DecodeCall, ReadsByteCallsWithTheValuesBeside) {
  IpcRequest r = json_call("/__tv_ipc__/plugin%3Afs%7Cwrite_file", "");
  r.headers["content-type"] = "application/octet-stream";
  r.headers["x-tv-args"] = "%7B%22path%22%3A%22%2Ftmp%2Fa.png%22%2C%22options%22%3A%7B%7D%7D";
  r.body = {0, 1, 2, 255};
  const auto decoded = decode_call(r, kKey);
  ASSERT_TRUE(decoded);
  const auto& call = *decoded;
  ASSERT_TRUE(call.arguments.is_raw());
  EXPECT_EQ(*call.arguments.raw, (Bytes{0, 1, 2, 255}));
  EXPECT_EQ(call.arguments.beside["path"], "/tmp/a.png");
}

TEST(DecodeCall, AnswersMalformedCallsWithAnError) {
  const auto refused = [](IpcRequest r) {
    const auto decoded = decode_call(r, kKey);
    if (decoded) return std::string("<accepted>");
    const auto& response = decoded.error();
    EXPECT_EQ(response.status, 400);
    EXPECT_EQ(*response.header("Content-Type"), "application/json");
    return Json::parse(text_of(response)).get<std::string>();
  };
  EXPECT_EQ(refused(json_call("/__tv_ipc__/greet", "{name:")), "the call's arguments are not JSON");
  EXPECT_EQ(refused(json_call("/__tv_ipc__/greet", "")), "the call's arguments are not JSON");
  EXPECT_EQ(refused(json_call("/__tv_ipc__/greet", "[1]")),
            "the call's arguments must be a JSON object");
  EXPECT_EQ(refused(json_call("/__tv_ipc__/greet", "\"x\"")),
            "the call's arguments must be a JSON object");
  EXPECT_EQ(refused(json_call("/__tv_ipc__/", "{}")), "the call names no command");
  IpcRequest get = json_call("/__tv_ipc__/greet", "{}");
  get.method = "GET";
  EXPECT_EQ(refused(get), "host calls must be POST requests");
  IpcRequest big = json_call("/__tv_ipc__/greet", "");
  big.body_too_large = true;
  EXPECT_NE(refused(big).find("larger than"), std::string::npos);
  IpcRequest raw = json_call("/__tv_ipc__/greet", "x");
  raw.headers["content-type"] = "application/octet-stream";
  EXPECT_EQ(refused(raw), "a byte call needs the X-TV-Args header");
  raw.headers["x-tv-args"] = "%5B%5D";
  EXPECT_EQ(refused(raw), "the X-TV-Args header is not a JSON object");
  IpcRequest text = json_call("/__tv_ipc__/greet", "x");
  text.headers["content-type"] = "text/plain";
  EXPECT_EQ(refused(text), "unsupported content type of a call: text/plain");
}

TEST(DecodeCall, RefusesNestingBeyondTheLimitInBodyAndHeader) {
  const auto deep = [](std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
  };
  const auto refusal = [](const IpcRequest& r) {
    const auto decoded = decode_call(r, kKey);
    return decoded ? std::string("<accepted>")
                   : Json::parse(text_of(decoded.error())).get<std::string>();
  };
  EXPECT_EQ(refusal(json_call("/__tv_ipc__/greet", "{\"a\":" + deep(255) + "}")), "<accepted>");
  for (const std::size_t levels : {256u, 30'000u}) {
    EXPECT_EQ(refusal(json_call("/__tv_ipc__/greet", "{\"a\":" + deep(levels) + ",\"b\":1}")),
              "the call's arguments nest deeper than 256 levels");
    IpcRequest raw = json_call("/__tv_ipc__/plugin%3Afs%7Cwrite_file", "");
    raw.headers["content-type"] = "application/octet-stream";
    raw.headers["x-tv-args"] = "%7B%22options%22%3A" + deep(levels) + "%7D";
    EXPECT_EQ(refusal(raw), "the X-TV-Args header nests deeper than 256 levels");
  }
}

TEST(CallHead, IsJudgedWithoutTheBody) {
  // A keyless call is refused whatever its body, even one too large to read.
  IpcRequest keyless = json_call("/__tv_ipc__/greet", "");
  keyless.headers.erase("x-tv-invoke-key");
  keyless.body_too_large = true;
  EXPECT_EQ(decode_call(keyless, kKey).error().status, 403);
  EXPECT_EQ(read_call_head(keyless, kKey).error().status, 403);

  IpcRequest sandboxed = json_call("/__tv_ipc__/plugin%3Aapp%7Cname", "");
  sandboxed.headers["origin"] = "null";
  const auto head = read_call_head(sandboxed, kKey);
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
  EXPECT_FALSE(is_call_request("POST", "/__tv_ipc__"));
}

TEST(CallerOrigin, IsTheCallingFramesOwn) {
  using Headers = std::map<std::string, std::string>;
  struct Case {
    Headers headers;
    bool local;
    std::string url;
  };
  const Case cases[] = {
      {{}, true, "tolvane://localhost"},
      {{{"referer", "tolvane://localhost/index.html"}}, true, "tolvane://localhost/index.html"},
      {{{"referer", "about:srcdoc"}}, true, "tolvane://localhost"},
      {{{"origin", "tolvane://localhost"}}, true, "tolvane://localhost"},
      {{{"origin", "null"}, {"referer", "tolvane://localhost/index.html"}}, false, "null"},
      {{{"origin", "tolvane://evil"}}, false, "tolvane://evil"},
      {{{"origin", "https://example.com"}}, false, "https://example.com"},
  };
  for (const auto& c : cases) {
    const Origin origin = caller_origin(c.headers);
    EXPECT_EQ(origin.is_local(), c.local) << c.url;
    EXPECT_EQ(origin.url, c.url);
  }
}

TEST(Navigation, StaysOnOurOriginOrTheEmptyFrameDocuments) {
  for (const char* allowed : {"tolvane://localhost", "tolvane://localhost/index.html",
                              "tolvane://localhost/index.html?again#top", "tolvane://localhost?x",
                              "about:blank", "about:srcdoc"}) {
    EXPECT_TRUE(navigation_allowed(allowed)) << allowed;
  }
  for (const char* refused :
       {"", "http://127.0.0.1:8000/", "https://example.com/", "tolvane://evil/index.html",
        "tolvane://localhost.evil/", "tolvane://localhost:80/", "tolvane://user@localhost/",
        "data:text/html,<p>x</p>", "file:///etc/passwd", "about:blank#x",
        "blob:tolvane://localhost/1", "javascript:alert(1)"}) {
    EXPECT_FALSE(navigation_allowed(refused)) << refused;
  }
}

TEST(AnswerResponse, CarriesStatusTypeAndOrigin) {
  const auto resolved = answer_response({Answer::Kind::json, Json{{"b", 1}, {"a", 2}}, {}});
  EXPECT_EQ(resolved.status, 200);
  EXPECT_EQ(text_of(resolved), R"({"b":1,"a":2})");
  EXPECT_EQ(*resolved.header("Access-Control-Allow-Origin"), "tolvane://localhost");
  const auto bytes = answer_response({Answer::Kind::bytes, Json(), Bytes{9, 8}});
  EXPECT_EQ(*bytes.header("Content-Type"), "application/octet-stream");
  EXPECT_EQ(bytes.body, (Bytes{9, 8}));
  const auto rejected = answer_response({Answer::Kind::error, Json("Command x not found"), {}});
  EXPECT_EQ(rejected.status, 400);
  EXPECT_EQ(text_of(rejected), "\"Command x not found\"");
  // Text that is not UTF-8 must not stop the answer.
  const auto broken = answer_response({Answer::Kind::json, Json(std::string("a\xff")), {}});
  EXPECT_EQ(broken.status, 200);
}

TEST(PageOrigin, OnlyOurOwnSchemeIsLocal) {
  EXPECT_TRUE(is_own_address("tolvane://localhost/index.html"));
  EXPECT_TRUE(is_own_address("tolvane://localhost"));
  EXPECT_FALSE(is_own_address("tolvane://localhost.evil.example/"));
  EXPECT_FALSE(is_own_address("https://example.com/"));
  EXPECT_FALSE(is_own_address(""));
}

TEST(PageScripts, CarryTheKeyAndDeliverInOrder) {
  const std::string script = ipc_init_script(kKey);
  EXPECT_NE(script.find("\"" + kKey + "\""), std::string::npos);
  EXPECT_NE(script.find("\"tolvane://localhost/__tv_ipc__/\""), std::string::npos);
  EXPECT_NE(script.find("location.protocol !== \"tolvane:\" || location.host !== \"localhost\""),
            std::string::npos);
  EXPECT_EQ(
      channel_delivery_script(7, Json{{"event", "Progress"}, {"text", "</script>\u2028"}}),
      R"(window.__TV_IPC__ && window.__TV_IPC__.deliver(7, {"event":"Progress","text":"</script>\u2028"});)");
}

}  // namespace
