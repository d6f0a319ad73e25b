#pragma once

#include "shell/core/json.hpp"

namespace tv::updater {

// Insertion order matters: the page receives the update record key by key.
using Json = shell::Json;

}  // namespace tv::updater
