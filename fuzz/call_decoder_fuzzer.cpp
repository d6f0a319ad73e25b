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

// The input: one byte of switches, then the X-TV-Args header up to the first NUL, then the body.
IpcRequest request_of(std::string_view input) {
  IpcRequest request;
  const unsigned char switches = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  if (!input.empty()) input.remove_prefix(1);
  request.method = (switches & 1) ? "GET" : "POST";
  request.path = (switches & 2) ? "/__tv_ipc__/" : "/__tv_ipc__/plugin%3Afs%7Cwrite_file";
  if (!(switches & 4)) request.headers["x-tv-invoke-key"] = kKey;
  static const char* const types[] = {"application/json", "application/octet-stream",
                                      "application/json; charset=utf-8", "text/plain"};
  request.headers["content-type"] = types[(switches >> 3) & 3];
  if (switches & 32) request.headers["origin"] = "null";
  const auto nul = input.find('\0');
  if (nul != std::string_view::npos) {
    request.headers["x-tv-args"] = std::string(input.substr(0, nul));
    input.remove_prefix(nul + 1);
  }
  request.body = Bytes(input.begin(), input.end());
  request.body_too_large = (switches & 64) != 0;
  return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const IpcRequest request = request_of(input);
  const auto decoded = decode_call(request, kKey);
  if (!decoded) {
    const int status = decoded.error().status;
    if (status != 400 && status != 403) std::abort();
    // Refusals are JSON text the page can read.
    const auto& body = decoded.error().body;
    if (Json::parse(body.begin(), body.end(), nullptr, false).is_discarded()) std::abort();
    return 0;
  }
  if (request.headers.count("x-tv-invoke-key") == 0) std::abort();
  if (depth_of(decoded->arguments.json) > kMaxJsonDepth) std::abort();
  if (depth_of(decoded->arguments.beside) > kMaxJsonDepth) std::abort();
  // What the host answers with must be writable whatever the page sent.
  (void)answer_response({Answer::Kind::json, decoded->arguments.json, {}});
  // The depth rule agrees with the parser on text the parser accepts.
  const auto parsed = parse_outside_json(input, 1u << 20);
  if (parsed && nests_deeper_than(input, depth_of(*parsed))) std::abort();
  return 0;
}
