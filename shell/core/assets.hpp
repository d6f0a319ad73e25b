#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/core/call.hpp"

namespace tv::shell {

struct ScriptHash {
  enum class Kind { script };
  Kind kind = Kind::script;
  std::string_view value;  // "'sha256-<base64>'"
};

// The interface files the web view is served.
class Assets {
 public:
  virtual ~Assets() = default;
  // The decoded bytes of the file with that key, or nothing.
  virtual std::optional<Bytes> get(std::string_view key) const = 0;
  // Every (key, compressed content) pair, in slot order.
  virtual std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> iter() const = 0;
  // The global script hashes, then those of the page.
  virtual std::vector<ScriptHash> csp_hashes(std::string_view html_key) const = 0;
};

}  // namespace tv::shell
