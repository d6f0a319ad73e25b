#include "shell/core/json.hpp"

#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "shell/core/siphash.hpp"

namespace tv::shell {
namespace {

using Member = std::pair<std::string, Json>;
// The ordered object's storage; filled only up to the capacity reserved for it, since growing it
// would copy every member with all it holds.
using ObjectEntries = Json::object_t::Container;

struct KeyHashing {
  const JsonHashKey& key = outside_json_hash_key();

  std::uint64_t operator()(const std::string& name) const {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
    return siphash64(bytes, key.k0, key.k1, 1, 3);
  }
};

// Up to this many members a pairwise comparison costs less than hashing.
constexpr std::size_t kPairwiseMembers = 8;

void fill_pairwise(std::vector<Member>& members, ObjectEntries& entries) {
  entries.reserve(members.size());
  for (auto& [key, value] : members) {
    auto same = entries.begin();
    while (same != entries.end() && same->first != key) ++same;
    if (same == entries.end()) {
      entries.emplace_back(std::move(key), std::move(value));
    } else {
      same->second = std::move(value);
    }
  }
}

void fill_hashed(std::vector<Member>& members, ObjectEntries& entries) {
  constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
  const auto count = static_cast<std::uint32_t>(members.size());
  std::size_t slots = 1;
  while (slots < 2 * members.size()) slots *= 2;
  // A slot holds 1 + the index of the first member with its key; 0 is empty.
  std::vector<std::uint32_t> table(slots, 0);
  // For a key's first member: the index of its last member; `none` for every later one.
  std::vector<std::uint32_t> last(count, none);
  const KeyHashing hash;
  std::size_t distinct = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string& key = members[i].first;
    for (std::size_t slot = hash(key) & (slots - 1);; slot = (slot + 1) & (slots - 1)) {
      if (table[slot] == 0) {
        table[slot] = i + 1;
        last[i] = i;
        ++distinct;
        break;
      }
      if (members[table[slot] - 1].first == key) {
        last[table[slot] - 1] = i;
        break;
      }
    }
  }
  table = {};
  entries.reserve(distinct);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (last[i] != none)
      entries.emplace_back(std::move(members[i].first), std::move(members[last[i]].second));
  }
}

// Builds the value from the parser's events. Members of an open object are gathered in a plain
// vector, which moves them when it grows, and become the object when it closes; the levels keep
// their storage for the next array or object at the same depth.
class OutsideJsonBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  bool null() { return put(Json(nullptr)); }
  bool boolean(bool value) { return put(Json(value)); }
  bool number_integer(number_integer_t value) { return put(Json(value)); }
  bool number_unsigned(number_unsigned_t value) { return put(Json(value)); }
  bool number_float(number_float_t value, const string_t&) { return put(Json(value)); }
  // The parser's buffer is cleared before it reads the next token, so the text may be taken.
  bool string(string_t& value) { return put(Json(std::move(value))); }
  bool binary(binary_t& value) { return put(Json::binary(std::move(value))); }

  bool start_object(std::size_t) { return open(true); }
  bool key(string_t& key) {
    levels_[depth_ - 1].members.emplace_back(std::move(key), Json());
    return true;
  }
  bool end_object() {
    Level& level = levels_[--depth_];
    if (level.members.size() >= std::numeric_limits<std::uint32_t>::max()) {
      failure_ = "an object with more members than this reader counts";
      return false;
    }
    Json object(Json::value_t::object);
    auto& entries = static_cast<ObjectEntries&>(*object.get_ptr<Json::object_t*>());
    if (level.members.size() <= kPairwiseMembers) {
      fill_pairwise(level.members, entries);
    } else {
      fill_hashed(level.members, entries);
    }
    level.members.clear();
    return put(std::move(object));
  }

  bool start_array(std::size_t) { return open(false); }
  bool end_array() {
    Level& level = levels_[--depth_];
    Json array(std::move(level.elements));
    level.elements.clear();
    return put(std::move(array));
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    failure_ = error.what();
    return false;
  }

  Json take() { return std::move(root_); }
  const std::string& failure() const { return failure_; }

 private:
  struct Level {
    bool object = false;
    Json::array_t elements;
    std::vector<Member> members;
  };

  bool open(bool object) {
    if (depth_ == levels_.size()) levels_.emplace_back();
    levels_[depth_++].object = object;
    return true;
  }

  bool put(Json value) {
    if (depth_ == 0) {
      root_ = std::move(value);
      return true;
    }
    Level& level = levels_[depth_ - 1];
    if (level.object) {
      level.members.back().second = std::move(value);
    } else {
      level.elements.push_back(std::move(value));
    }
    return true;
  }

  std::vector<Level> levels_;
  std::size_t depth_ = 0;
  Json root_;
  std::string failure_;
};

}  // namespace

const JsonHashKey& outside_json_hash_key() {
  static const JsonHashKey key = [] {
    std::random_device random;
    auto word = [&random] {
      return (static_cast<std::uint64_t>(random()) << 32) ^ static_cast<std::uint64_t>(random());
    };
    return JsonHashKey{word(), word()};
  }();
  return key;
}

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

Result<Json, JsonReadFailure> read_outside_json(std::string_view text, std::size_t max_depth) {
  if (nests_deeper_than(text, max_depth)) {
    return unexpected(
        JsonReadFailure{JsonRefusal::too_deep,
                        "the JSON nests deeper than " + std::to_string(max_depth) + " levels"});
  }
  // The parser takes a NUL byte for the end of the text and would accept whatever follows it;
  // JSON text holds none (in a string it is written \u0000).
  if (text.find('\0') != std::string_view::npos) {
    return unexpected(JsonReadFailure{JsonRefusal::not_json, "the text holds a NUL byte"});
  }
  OutsideJsonBuilder builder;
  if (!Json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
    return unexpected(JsonReadFailure{JsonRefusal::not_json, builder.failure()});
  }
  return builder.take();
}

Result<Json, JsonRefusal> parse_outside_json(std::string_view text, std::size_t max_depth) {
  auto value = read_outside_json(text, max_depth);
  if (!value) return unexpected(value.error().refusal);
  return std::move(*value);
}

bool json_text_exceeds(const Json& value, std::size_t bytes) {
  // Every value takes at least a byte and a separator; a string or key its length besides.
  std::size_t seen = 0;
  std::vector<const Json*> pending{&value};
  while (!pending.empty()) {
    const Json& next = *pending.back();
    pending.pop_back();
    seen += 2;
    if (next.is_string()) seen += next.get_ref<const std::string&>().size();
    if (next.is_binary()) seen += next.get_binary().size();
    if (seen > bytes) return true;
    if (next.is_object()) {
      for (const auto& [key, member] : next.get_ref<const Json::object_t&>()) {
        seen += key.size() + 3;
        if (seen > bytes) return true;
        pending.push_back(&member);
      }
    } else if (next.is_array()) {
      for (const Json& element : next) {
        if (++seen > bytes) return true;
        pending.push_back(&element);
      }
    }
  }
  return false;
}

}  // namespace tv::shell
