// The call decoder: a request's headers and body as the web view hands them over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/ipc.hpp"

namespace {

using namespace tv::shell;

const std::string kKey(64, 'a');

// The depth of a parsed value, walked without recursion.
std::size_t depth_of(const Json& root) {
  std::size_t deepest = 0;
  std::vector<std::pair<const Json*, std::size_t>> pending{{&root, 1}};
  while (!pending.empty()) {
    const auto [value, depth] = pending.back();
    pending.pop_back();
    if (!value->is_structured()) continue;
    deepest = std::max(deepest, depth);
    for (const Json& member : *value) pending.emplace_back(&member, depth + 1);
  }
  return deepest;
}

// A call as the request handler reads it: its head, then the body once the head is accepted.
struct Request {
  IpcRequest head;
  Bytes body;
};

// The input: one byte of switches, then the X-TV-Args header up to the first NUL, then the body.
Request request_of(std::string_view input) {
  Request request;
  const unsigned char switches = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  if (!input.empty()) input.remove_prefix(1);
  auto& head = request.head;
  head.method = (switches & 1) ? "GET" : "POST";
  head.path = (switches & 2) ? "/__tv_ipc__/" : "/__tv_ipc__/plugin%3Afs%7Cwrite_file";
  if (!(switches & 4)) head.headers["x-tv-invoke-key"] = kKey;
  static const char* const types[] = {"application/json", "application/octet-stream",
                                      "application/json; charset=utf-8", "text/plain"};
  head.headers["content-type"] = types[(switches >> 3) & 3];
  if (switches & 32) head.headers["origin"] = "null";
  const auto nul = input.find('\0');
  if (nul != std::string_view::npos) {
    head.headers["x-tv-args"] = std::string(input.substr(0, nul));
    input.remove_prefix(nul + 1);
  }
  request.body = Bytes(input.begin(), input.end());
  return request;
}

// Both steps must refuse with JSON text the page can read, and only as a bad or forbidden call.
void check_refusal(const HttpResponse& refusal) {
  if (refusal.status != 400 && refusal.status != 403) std::abort();
  if (Json::parse(refusal.body.begin(), refusal.body.end(), nullptr, false).is_discarded())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const Request request = request_of(input);
  auto head = read_call_head(request.head, kKey);
  if (!head) {
    check_refusal(head.error());
    return 0;
  }
  if (request.head.headers.count("x-tv-invoke-key") == 0) std::abort();
  const auto decoded = read_call_body(std::move(*head), request.body);
  if (!decoded) {
    check_refusal(decoded.error());
    return 0;
  }
  if (depth_of(decoded->arguments.json) > kMaxJsonDepth) std::abort();
  if (depth_of(decoded->arguments.beside) > kMaxJsonDepth) std::abort();
  // What the host answers with must be writable whatever the page sent.
  (void)answer_response({Answer::Kind::json, decoded->arguments.json, {}});
  // The depth rule agrees with the parser on text the parser accepts.
  const auto parsed = parse_outside_json(input, 1u << 20);
  if (parsed && nests_deeper_than(input, depth_of(*parsed))) std::abort();
  return 0;
}
