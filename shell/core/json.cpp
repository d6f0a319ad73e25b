#include "shell/core/json.hpp"

namespace tv::shell {

bool nests_deeper_than(std::string_view text, std::size_t max_depth) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
      continue;
    }
    switch (c) {
      case '"':
        in_string = true;
        break;
      case '[':
      case '{':
        if (++depth > max_depth) return true;
        break;
      case ']':
      case '}':
        // Text that closes more than it opened is not JSON; the parser refuses it there.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return false;
}

Result<Json, JsonRefusal> parse_outside_json(std::string_view text, std::size_t max_depth) {
  if (nests_deeper_than(text, max_depth)) return unexpected(JsonRefusal::too_deep);
  // The parser takes a NUL byte for the end of the text and would accept whatever follows it;
  // JSON text holds none (in a string it is written \u0000).
  if (text.find('\0') != std::string_view::npos) return unexpected(JsonRefusal::not_json);
  Json value = Json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return unexpected(JsonRefusal::not_json);
  return value;
}

}  // namespace tv::shell
