/*
 * Reads named call arguments out of a JSON object and phrases every refusal the same way. An
 * ArgumentReader remembers the object, the command name used in messages, the call that channels
 * are built from, and whether the call carried a bytes payload. Nested readers for object members
 * keep the same command and call. The helpers above render a found value into the "invalid type"
 * text.
 */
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
  // A whole number gets ".0" so it still reads as a float: 5.0 prints "5.0" and 1e20 prints
  // "100000000000000000000.0".
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

// A value as a refusal names it: "integer `5`", "string \"x\"", "map".
std::string described(const Json& found) {
  switch (found.type()) {
    case Json::value_t::null:
      return "unit value";
    case Json::value_t::boolean:
      return found.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::number_unsigned:
      return "integer `" + std::to_string(found.get<std::uint64_t>()) + "`";
    case Json::value_t::number_integer:
      return "integer `" + std::to_string(found.get<std::int64_t>()) + "`";
    case Json::value_t::number_float:
      return "floating point `" + float_text(found.get<double>()) + "`";
    case Json::value_t::string:
      return "string " + quoted_debug(found.get<std::string>());
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    // Any other JSON type, such as binary, is named plainly.
    default:
      return "value";
  }
}

}  // namespace

// For example, key "path", command "read" and reason "x" give "invalid args `path` for command
// `read`: x".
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
  std::string text = "invalid type: ";
  text.append(described(found)).append(", expected ").append(expected);
  return text;
}

ArgumentReader::ArgumentReader(const Json& object, std::string_view command, const Call* call,
                               bool bytes_payload)
    : object_(&object), command_(command), call_(call), bytes_payload_(bytes_payload) {}

ArgumentReader::ArgumentReader(const Call& call)
    : ArgumentReader(call.arguments.json, call.command_name(), &call, call.arguments.is_raw()) {}

ArgumentReader::ArgumentReader(const Json& object, std::string_view command)
    : ArgumentReader(object, command, nullptr, false) {}

// For a raw bytes call the named values sit beside the payload, so this reader reads them there
// and never refuses a key as a bytes payload.
ArgumentReader ArgumentReader::beside_payload(const Call& call) {
  return ArgumentReader(call.arguments.is_raw() ? call.arguments.beside : call.arguments.json,
                        call.command_name(), &call, false);
}

ArgumentReader ArgumentReader::members_of(const Json& object) const {
  return ArgumentReader(object, command_, call_, false);
}

unexpected<std::string> ArgumentReader::refuse(std::string_view key,
                                               std::string_view reason) const {
  return unexpected(invalid_args_text(key, command_, reason));
}

unexpected<std::string> ArgumentReader::refuse_type(std::string_view key, const Json& found,
                                                    std::string_view expected) const {
  return refuse(key, invalid_type_reason(found, expected));
}

Result<const Json*> ArgumentReader::value(std::string_view key) const {
  // A bytes payload call has no named values, so every key is refused.
  if (bytes_payload_) return refuse(key, bytes_payload_reason(command_, key));
  const auto it = object_->is_object() ? object_->find(key) : object_->end();
  // An explicit null counts as present here, while optional_value treats it as absent.
  if (!object_->is_object() || it == object_->end()) {
    return refuse(key, missing_key_reason(command_, key));
  }
  return &*it;
}

const Json* ArgumentReader::optional_value(std::string_view key) const {
  if (bytes_payload_ || !object_->is_object()) return nullptr;
  const auto it = object_->find(key);
  return it == object_->end() || it->is_null() ? nullptr : &*it;
}

Result<Channel> ArgumentReader::channel(std::string_view key) const {
  auto found = value(key);
  if (!found) return unexpected(std::move(found.error()));
  // Without a call no channel can be built, so the key is refused as not a channel.
  auto channel = call_ ? Channel::from_argument(**found, *call_) : std::nullopt;
  if (!channel) return refuse_type(key, **found, "a channel");
  return *std::move(channel);
}

Result<std::optional<Channel>> ArgumentReader::optional_channel(std::string_view key) const {
  // An absent or null value means no channel; a present value must be a valid channel.
  if (!optional_value(key)) return std::optional<Channel>{};
  auto read = channel(key);
  if (!read) return unexpected(std::move(read.error()));
  return std::optional<Channel>(*std::move(read));
}

Result<double> ArgumentReader::screen_coordinate(std::string_view key) const {
  auto read = required<double>(key);
  if (!read) return read;
  // Written so that NaN fails too.
  if (!(*read >= -kMaxScreenCoordinate && *read <= kMaxScreenCoordinate)) {
    // value(key) succeeds here because required already found the key, so the dereference has a
    // value.
    return refuse_type(key, **value(key), "a screen coordinate of at most 16777216 either way");
  }
  return read;
}

Result<std::optional<ArgumentReader>> ArgumentReader::optional_object(
    std::string_view key, std::string_view expected) const {
  const Json* found = optional_value(key);
  if (!found) return std::optional<ArgumentReader>{};
  // A present non-object is refused with the caller's own expected text. An object yields a nested
  // reader that keeps this command and call.
  if (!found->is_object()) return refuse_type(key, *found, expected);
  return std::optional<ArgumentReader>(members_of(*found));
}

Result<std::string_view> read_string_argument(const Call& call, std::string_view key) {
  return ArgumentReader(call).required<std::string_view>(key);
}

}  // namespace tv::shell
