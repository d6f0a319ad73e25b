#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "shell/core/asset_serving.hpp"
#include "shell/core/call.hpp"
#include "shell/core/origin.hpp"
#include "shell/core/result.hpp"

namespace tv::shell {

inline constexpr std::string_view kIpcPathPrefix = "/__tv_ipc__/";
inline constexpr std::string_view kInvokeKeyHeader = "x-tv-invoke-key";
inline constexpr std::string_view kArgsHeader = "x-tv-args";
// Larger bodies are refused before they are read to the end.
inline constexpr std::size_t kMaxCallBodyBytes = 64u * 1024u * 1024u;
// X-TV-Args carries a path and a few options; it is read with the call's head, on the main
// thread, so it is kept far below what would take that thread a noticeable time.
inline constexpr std::size_t kMaxArgsHeaderBytes = 64u * 1024u;

// Fills the bytes with cryptographically strong random ones; false when it has none to give.
using RandomFill = std::function<bool(std::span<std::uint8_t> bytes)>;

// A fresh per-run invoke key: 32 random bytes from `fill_random` as 64 lower-case hex digits; the
// error when it has no random bytes to give.
Result<std::string> make_invoke_key(const RandomFill& fill_random);

// The script that hands the page its invoke key and channel registry before any page script.
std::string ipc_init_script(std::string_view invoke_key);

// The script that delivers one channel message on the page.
std::string channel_delivery_script(std::uint64_t channel_id, const Json& message);

// The head of a call request as the web view hands it over; header names in lower case.
struct IpcRequest {
  std::string method;
  std::string path;     // the request path, e.g. "/__tv_ipc__/greet"
  std::string address;  // the whole address, e.g. "tolvane://localhost/index.html"
  std::map<std::string, std::string> headers;
};

// What a call's request line and headers say, known before a byte of its body is read.
struct CallHead {
  std::string command;
  bool raw_body = false;         // the body is a byte payload; `beside` holds X-TV-Args
  Json beside = Json::object();  // the values sent beside a byte payload
  Origin origin;                 // of the frame that sent the call
};

struct DecodedCall {
  std::string command;
  CallArguments arguments;
  Origin origin;
};

bool is_ipc_path(std::string_view path);

// Only POST requests under the call prefix are calls; any other request asks for a file.
bool is_call_request(std::string_view method, std::string_view path);

// Checks everything but the body: the key first (a call without the right key is refused before
// anything else is looked at), then method, address, command name, content type and X-TV-Args.
Result<CallHead, HttpResponse> read_call_head(const IpcRequest& request,
                                              std::string_view invoke_key);

// A real call's arguments hold a few dozen values; this many bound what one body may cost to
// read, and the memory its values take, to a fraction of a second and some hundred megabytes.
inline constexpr std::size_t kMaxCallValues = 1'000'000;

// Reads the arguments from the body of a call whose head was accepted; arguments of more than
// `max_values` JSON values are refused before any is built.
Result<DecodedCall, HttpResponse> read_call_body(CallHead head, Bytes body,
                                                 std::size_t max_values = kMaxCallValues);

// The refusal of a body larger than kMaxCallBodyBytes.
HttpResponse body_too_large_response();

// The HTTP answer of a settled call; a byte answer's bytes move into it.
HttpResponse answer_response(Answer answer);

// A JSON answer with the given status (refusals and rejections).
HttpResponse json_response(int status, const Json& value);

}  // namespace tv::shell
