#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "shell/core/result.hpp"

namespace tv::shell {

// Insertion order is kept: several answers (update records, settings objects) are compared
// key by key with what the page expects.
using Json = nlohmann::ordered_json;

// How deeply JSON from outside (a page, a server) may nest arrays and objects: far beyond any
// real call or record, far below what the stack bears.
inline constexpr std::size_t kMaxJsonDepth = 256;

enum class JsonRefusal { not_json, too_deep };

// Whether the text opens more than `max_depth` arrays and objects inside each other. Brackets in
// strings do not count. Linear and without recursion; for text the parser accepts it counts
// exactly what the parser would build.
bool nests_deeper_than(std::string_view text, std::size_t max_depth);

// Parses JSON that comes from outside. The ordered JSON type copies nested values recursively
// (an object that grows copies its earlier members), so text nested beyond `max_depth` is refused
// before the parser builds anything.
Result<Json, JsonRefusal> parse_outside_json(std::string_view text,
                                             std::size_t max_depth = kMaxJsonDepth);

}  // namespace tv::shell
