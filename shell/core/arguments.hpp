#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "shell/core/call.hpp"
#include "shell/core/json.hpp"

namespace tv::shell {

// The outcome of reading one argument: the value, or the rejection text.
template <typename T>
struct ArgumentResult {
  std::variant<T, std::string> value;

  bool ok() const { return value.index() == 0; }
  const T& get() const { return std::get<0>(value); }
  const std::string& error() const { return std::get<1>(value); }
};

// Rejection texts of the argument reader: "invalid args `{key}` for command `{command}`: {reason}".
std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reason);
std::string missing_key_reason(std::string_view command, std::string_view key);
std::string bytes_payload_reason(std::string_view command, std::string_view key);
// "invalid type: {found}, expected {expected}", `found` worded from the value ("integer `5`").
std::string invalid_type_reason(const Json& found, std::string_view expected);

// Reads a required text argument; borrows from the call's arguments.
ArgumentResult<std::string_view> read_string_argument(const Call& call, std::string_view key);
// Reads a required argument of any JSON kind (present and not from a byte payload).
ArgumentResult<const Json*> read_argument(const Call& call, std::string_view key);

}  // namespace tv::shell
