#pragma once

#include <nlohmann/json.hpp>

namespace tv::shell {

// Insertion order is kept: several answers (update records, settings objects) are compared
// key by key with what the page expects.
using Json = nlohmann::ordered_json;

}  // namespace tv::shell
