#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "shell/core/asset_serving.hpp"
#include "shell/core/call.hpp"

namespace tv::shell {

inline constexpr std::string_view kIpcPathPrefix = "/__tv_ipc__/";
inline constexpr std::string_view kInvokeKeyHeader = "x-tv-invoke-key";
inline constexpr std::string_view kArgsHeader = "x-tv-args";
// Larger bodies are refused before they are read to the end.
inline constexpr std::size_t kMaxCallBodyBytes = 64u * 1024u * 1024u;

// A fresh per-run invoke key: 32 random bytes as 64 lower-case hex digits.
std::string make_invoke_key();

// The script that hands the page its invoke key and channel registry before any page script.
std::string ipc_init_script(std::string_view invoke_key);

// The script that delivers one channel message on the page.
std::string channel_delivery_script(std::uint64_t channel_id, const Json& message);

// Whether a page address counts as our own (local) origin.
Origin origin_of_page(std::string_view page_url);

// One call request as the web view hands it over; header names in lower case.
struct IpcRequest {
  std::string method;
  std::string path;  // the request path, e.g. "/__tv_ipc__/greet"
  std::map<std::string, std::string> headers;
  Bytes body;
  bool body_too_large = false;
};

struct DecodedCall {
  std::string command;
  CallArguments arguments;
};

bool is_ipc_path(std::string_view path);

// The call a request carries, or the answer that refuses it (bad key, not JSON, missing fields,
// oversized body). A request without the right key is refused before anything else is read.
std::variant<DecodedCall, HttpResponse> decode_call(const IpcRequest& request,
                                                    std::string_view invoke_key);

// The HTTP answer of a settled call.
HttpResponse answer_response(const Answer& answer);

// A JSON answer with the given status (refusals and rejections).
HttpResponse json_response(int status, const Json& value);

}  // namespace tv::shell
