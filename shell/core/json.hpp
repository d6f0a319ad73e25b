#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "shell/core/result.hpp"

namespace tv::shell {

// Insertion order is kept: several answers (update records, settings objects) are compared
// key by key with what the page expects. Its objects look keys up one by one, so JSON from
// outside is built by parse_outside_json, never by inserting its keys one at a time.
using Json = nlohmann::ordered_json;

// How deeply JSON from outside (a page, a server) may nest arrays and objects: far beyond any
// real call or record, far below what the stack bears.
inline constexpr std::size_t kMaxJsonDepth = 256;

enum class JsonRefusal { not_json, too_deep };

struct JsonReadFailure {
  JsonRefusal refusal = JsonRefusal::not_json;
  std::string message;  // the parser's own words
};

// Whether the text opens more than `max_depth` arrays and objects inside each other. Brackets in
// strings do not count. Linear and without recursion; for text the parser accepts it counts
// exactly what the parser would build.
bool nests_deeper_than(std::string_view text, std::size_t max_depth);

// Reads JSON that comes from outside in time linear in its size, whatever its shape: each object
// is built once, when it closes, with its keys in the order they first appear and, of duplicate
// keys, the last value. Text nested beyond `max_depth` is refused before anything is built.
Result<Json, JsonReadFailure> read_outside_json(std::string_view text,
                                                std::size_t max_depth = kMaxJsonDepth);

// The same without the parser's words.
Result<Json, JsonRefusal> parse_outside_json(std::string_view text,
                                             std::size_t max_depth = kMaxJsonDepth);

// The key the member names of objects from outside are hashed with: drawn from the system's
// random source once per run, so a sender cannot choose names that all fall into one slot.
struct JsonHashKey {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
  bool operator==(const JsonHashKey&) const = default;
};
const JsonHashKey& outside_json_hash_key();

// Whether the value's text takes more than about `bytes` bytes. Looks at no more of the value
// than that, so it costs little whatever the value's size.
bool json_text_exceeds(const Json& value, std::size_t bytes);

}  // namespace tv::shell
