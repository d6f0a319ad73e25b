#pragma once

#include <string>
#include <string_view>

#include "shell/core/call.hpp"
#include "shell/core/json.hpp"
#include "shell/core/result.hpp"

namespace tv::shell {

// Rejection texts of the argument reader: "invalid args `{key}` for command `{command}`: {reason}".
std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reason);
std::string missing_key_reason(std::string_view command, std::string_view key);
std::string bytes_payload_reason(std::string_view command, std::string_view key);
// "invalid type: {found}, expected {expected}", `found` worded from the value ("integer `5`").
std::string invalid_type_reason(const Json& found, std::string_view expected);

// Reads a required text argument, borrowed from the call's arguments; else the rejection text.
Result<std::string_view> read_string_argument(const Call& call, std::string_view key);
// Reads a required argument of any JSON kind (present and not from a byte payload); else the
// rejection text.
Result<const Json*> read_argument(const Call& call, std::string_view key);

}  // namespace tv::shell
