#include "shell/core/arguments.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tv::shell {
namespace {

std::string quoted_debug(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char buffer[16];
          std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(c));
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string float_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(reason);
  return text;
}

std::string missing_key_reason(std::string_view command, std::string_view key) {
  std::string text = "command ";
  text.append(command).append(" missing required key ").append(key);
  return text;
}

std::string bytes_payload_reason(std::string_view command, std::string_view key) {
  std::string text = "command ";
  text.append(command)
      .append(" expected a value for key ")
      .append(key)
      .append(" but the IPC call used a bytes payload");
  return text;
}

std::string invalid_type_reason(const Json& found, std::string_view expected) {
  std::string kind;
  switch (found.type()) {
    case Json::value_t::null:
      kind = "unit value";
      break;
    case Json::value_t::boolean:
      kind = found.get<bool>() ? "boolean `true`" : "boolean `false`";
      break;
    case Json::value_t::number_unsigned:
      kind = "integer `" + std::to_string(found.get<std::uint64_t>()) + "`";
      break;
    case Json::value_t::number_integer:
      kind = "integer `" + std::to_string(found.get<std::int64_t>()) + "`";
      break;
    case Json::value_t::number_float:
      kind = "floating point `" + float_text(found.get<double>()) + "`";
      break;
    case Json::value_t::string:
      kind = "string " + quoted_debug(found.get<std::string>());
      break;
    case Json::value_t::array:
      kind = "sequence";
      break;
    case Json::value_t::object:
      kind = "map";
      break;
    default:
      kind = "value";
      break;
  }
  std::string text = "invalid type: ";
  text.append(kind).append(", expected ").append(expected);
  return text;
}

Result<const Json*> read_argument(const Call& call, std::string_view key) {
  const std::string_view command = call.command_name();
  if (call.arguments.is_raw()) {
    return unexpected(invalid_args_text(key, command, bytes_payload_reason(command, key)));
  }
  const Json& object = call.arguments.json;
  const auto it = object.is_object() ? object.find(std::string(key)) : object.end();
  if (!object.is_object() || it == object.end()) {
    return unexpected(invalid_args_text(key, command, missing_key_reason(command, key)));
  }
  return &*it;
}

Result<std::string_view> read_string_argument(const Call& call, std::string_view key) {
  const auto value = read_argument(call, key);
  if (!value) return unexpected(value.error());
  const Json& found = **value;
  if (!found.is_string()) {
    return unexpected(invalid_args_text(key, call.command_name(),
                                        invalid_type_reason(found, "a borrowed string")));
  }
  return std::string_view(found.get_ref<const std::string&>());
}

}  // namespace tv::shell
