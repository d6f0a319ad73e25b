/*
 * Carries calls between the page and the host over web requests: it makes the per-run invoke key
 * and the start script that hands it to the page, checks a call's head before its body is read,
 * decodes the body into arguments, and turns answers and refusals into JSON or byte responses. The
 * body reader relies on the head's raw_body choice, so read_call_head must run first.
 */
#include "shell/core/ipc.hpp"

#include <array>
#include <cctype>

#include "shell/core/hex.hpp"
#include "shell/core/percent_encoding.hpp"
#include "shell/core/utf8.hpp"

namespace tv::shell {
namespace {

std::string dump_json(const Json& value, bool ascii) {
  // Dumps on one line; `ascii` escapes every non-ASCII character, and invalid UTF-8 is replaced
  // rather than making the dump throw.
  return value.dump(-1, ' ', ascii, Json::error_handler_t::replace);
}

// Compares without stopping at the first difference, so timing tells nothing of the key.
bool same_key(std::string_view a, std::string_view b) {
  // Only the length can end the comparison early; every byte pair is then XORed into diff, which
  // stays 0 only if all match.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    diff = static_cast<unsigned char>(diff | (a[i] ^ b[i]));
  return diff == 0;
}

const std::string* find_header(const IpcRequest& request, std::string_view name) {
  const auto it = request.headers.find(std::string(name));
  return it == request.headers.end() ? nullptr : &it->second;
}

std::string media_type(const std::string* header) {
  if (!header) return {};
  // Keeps the part before any parameters, trims trailing spaces and lowers it: "Application/JSON;
  // charset=utf-8" becomes "application/json".
  std::string type = header->substr(0, header->find(';'));
  while (!type.empty() && type.back() == ' ') type.pop_back();
  for (auto& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return type;
}

HttpResponse malformed(const std::string& text) { return json_response(400, Json(text)); }

// Whether the text holds more than `limit` values: each but the first follows a comma or a
// colon outside strings. One quick pass, before anything is built.
bool holds_more_values_than(std::string_view text, std::size_t limit) {
  // Escaped characters inside strings are skipped, so a quoted comma or quote is not counted:
  // [1,2,3] counts 3 and ["a,b"] counts 1.
  std::size_t values = 1;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if ((c == ',' || c == ':') && ++values > limit) {
      return true;
    }
  }
  return false;
}

}  // namespace

Result<std::string> make_invoke_key(const RandomFill& fill_random) {
  std::array<std::uint8_t, 32> bytes{};
  if (!fill_random(bytes)) return unexpected(std::string("no random bytes for the invoke key"));
  return hex_encode(bytes, HexLetters::lower);
}

std::string_view document_start_template();  // document_start.js, compiled in

std::string ipc_init_script(std::string_view invoke_key) {
  const std::pair<std::string_view, std::string> values[] = {
      {"__TV_INVOKE_KEY__", dump_json(Json(std::string(invoke_key)), true)},
      {"__TV_CALL_BASE__",
       dump_json(Json(std::string(kOrigin) + std::string(kIpcPathPrefix)), true)},
      {"__TV_PROTOCOL__", dump_json(Json(std::string(kScheme) + ":"), true)},
      {"__TV_HOST__", dump_json(Json("localhost"), true)},
  };
  std::string script(document_start_template());
  for (const auto& [name, value] : values) {
    // Each placeholder is replaced wherever it occurs, and the search resumes after the inserted
    // value, so text inside a value is never searched again. Values are JSON string literals with
    // non-ASCII escaped, inserted with their quotes.
    for (auto at = script.find(name); at != std::string::npos; at = script.find(name, at)) {
      script.replace(at, name.size(), value);
      at += value.size();
    }
  }
  return script;
}

std::string channel_delivery_script(std::uint64_t channel_id, const Json& message) {
  // The `window.__TV_IPC__ &&` guard makes the script do nothing on a page where the start script
  // has not set up the registry.
  return "window.__TV_IPC__ && window.__TV_IPC__.deliver(" + std::to_string(channel_id) + ", " +
         dump_json(message, true) + ");";
}

bool is_ipc_path(std::string_view path) {
  return path.substr(0, kIpcPathPrefix.size()) == kIpcPathPrefix;
}

bool is_call_request(std::string_view method, std::string_view path) {
  return method == "POST" && is_ipc_path(path);
}

Result<CallHead, HttpResponse> read_call_head(const IpcRequest& request,
                                              std::string_view invoke_key) {
  const std::string* key = find_header(request, kInvokeKeyHeader);
  // A missing key and a wrong key get the same 403, before the method or address is looked at.
  if (!key || !same_key(*key, invoke_key)) {
    return unexpected(json_response(403, Json("the call carries no valid invoke key")));
  }
  if (request.method != "POST") return unexpected(malformed("host calls must be POST requests"));
  if (!is_ipc_path(request.path)) return unexpected(malformed("not a host call address"));
  CallHead head;
  // The path after the prefix, percent-decoded and passed through utf8_lossy, is the command:
  // "/__tv_ipc__/greet" names "greet".
  head.command = utf8_lossy(percent_decode_leniently(request.path.substr(kIpcPathPrefix.size())));
  if (head.command.empty()) return unexpected(malformed("the call names no command"));
  head.origin = caller_origin(request.headers);

  const std::string type = media_type(find_header(request, "content-type"));
  if (type == "application/octet-stream") {
    const std::string* beside = find_header(request, kArgsHeader);
    if (!beside) return unexpected(malformed("a byte call needs the X-TV-Args header"));
    const std::string text = percent_decode_leniently(*beside);
    // Depth is checked before size and parsing, so deeply nested header text never reaches the
    // parser.
    if (nests_deeper_than(text, kMaxJsonDepth)) {
      return unexpected(malformed("the X-TV-Args header nests deeper than " +
                                  std::to_string(kMaxJsonDepth) + " levels"));
    }
    if (text.size() > kMaxArgsHeaderBytes) {
      return unexpected(malformed("the X-TV-Args header is larger than " +
                                  std::to_string(kMaxArgsHeaderBytes) + " bytes"));
    }
    auto values = parse_outside_json(text);
    if (!values || !values->is_object()) {
      return unexpected(malformed("the X-TV-Args header is not a JSON object"));
    }
    head.raw_body = true;
    head.beside = std::move(*values);
    return head;
  }
  // No content type at all is taken as JSON; any type but these two is refused.
  if (type == "application/json" || type.empty()) return head;
  return unexpected(malformed("unsupported content type of a call: " + type));
}

Result<DecodedCall, HttpResponse> read_call_body(CallHead head, Bytes body,
                                                 std::size_t max_values) {
  DecodedCall call{std::move(head.command), {}, std::move(head.origin)};
  // A byte call's body is kept untouched as the raw argument, with the X-TV-Args object beside it;
  // no JSON is read.
  if (head.raw_body) {
    call.arguments.raw = std::move(body);
    call.arguments.beside = std::move(head.beside);
    return call;
  }
  const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
  // The quick count refuses oversized arguments before anything is built, but text that also nests
  // too deep is let through so the parser's refusal names the depth instead.
  if (holds_more_values_than(text, max_values) && !nests_deeper_than(text, kMaxJsonDepth)) {
    return unexpected(
        malformed("the call's arguments hold more than " + std::to_string(max_values) + " values"));
  }
  auto args = parse_outside_json(text);
  if (!args) {
    return unexpected(malformed(args.error() == JsonRefusal::too_deep
                                    ? "the call's arguments nest deeper than " +
                                          std::to_string(kMaxJsonDepth) + " levels"
                                    : std::string("the call's arguments are not JSON")));
  }
  // A top-level array, string or number is valid JSON but still refused here.
  if (!args->is_object())
    return unexpected(malformed("the call's arguments must be a JSON object"));
  call.arguments.json = std::move(*args);
  return call;
}

HttpResponse body_too_large_response() {
  return malformed("the call's body is larger than " + std::to_string(kMaxCallBodyBytes) +
                   " bytes");
}

HttpResponse json_response(int status, const Json& value) {
  HttpResponse response;
  response.status = status;
  response.headers = {{"Content-Type", "application/json"},
                      {"Access-Control-Allow-Origin", std::string(kOrigin)}};
  const std::string text = dump_json(value, false);
  response.body = Bytes(text.begin(), text.end());
  return response;
}

HttpResponse answer_response(Answer answer) {
  switch (answer.kind) {
    case Answer::Kind::json:
      return json_response(200, answer.value);
    case Answer::Kind::bytes: {
      HttpResponse response;
      response.headers = {{"Content-Type", "application/octet-stream"},
                          {"Access-Control-Allow-Origin", std::string(kOrigin)}};
      response.body = std::move(answer.bytes);
      return response;
    }
    // An error answer leaves the switch and goes back as a 400 carrying its value.
    case Answer::Kind::error:
      break;
  }
  return json_response(400, answer.value);
}

}  // namespace tv::shell
