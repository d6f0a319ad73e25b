#pragma once

#include <nlohmann/json.hpp>

namespace tv::updater {

// Insertion order matters: the page receives the update record key by key.
using Json = nlohmann::ordered_json;

}  // namespace tv::updater
