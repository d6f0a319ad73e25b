#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "shell/core/arguments.hpp"
#include "shell/core/call.hpp"
#include "shell/core/json.hpp"
#include "shell/core/result.hpp"

namespace tv::sets {

// The JSON arguments of a call (an empty object for a byte call).
inline const shell::Json& json_arguments(const shell::Call& call) { return call.arguments.json; }

namespace detail {

template <typename T>
constexpr std::string_view expected_kind() {
  if constexpr (std::is_same_v<T, bool>) {
    return "a boolean";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "a string";
  } else if constexpr (std::is_integral_v<T>) {
    return "an integer";
  } else if constexpr (std::is_floating_point_v<T>) {
    return "a number";
  } else {
    return "a value";
  }
}

template <typename T>
bool has_kind(const shell::Json& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value.is_boolean();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value.is_string();
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return value.is_number_integer();
  } else if constexpr (std::is_integral_v<T>) {
    return value.is_number_unsigned();
  } else if constexpr (std::is_floating_point_v<T>) {
    return value.is_number();
  } else {
    return true;
  }
}

}  // namespace detail

// Reads an optional member of an object: absent or null gives nothing, a value of another kind
// gives the argument reader's rejection text.
template <typename T>
shell::Result<std::optional<T>> optional_member(const shell::Json& object, std::string_view key,
                                                std::string_view command) {
  if (!object.is_object()) return std::optional<T>{};
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::optional<T>{};
  if (!detail::has_kind<T>(*it)) {
    return shell::unexpected(shell::invalid_args_text(
        key, command, shell::invalid_type_reason(*it, detail::expected_kind<T>())));
  }
  return std::optional<T>{it->template get<T>()};
}

}  // namespace tv::sets
