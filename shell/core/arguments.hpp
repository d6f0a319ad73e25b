#pragma once
// The one reader of a command's arguments. Every set reads its arguments through it, so one
// argument has one rule wherever it appears, and every refusal is worded the same way:
// "invalid args `{key}` for command `{command}`: {reason}".

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "shell/core/call.hpp"
#include "shell/core/channel.hpp"
#include "shell/core/json.hpp"
#include "shell/core/resource_table.hpp"
#include "shell/core/result.hpp"

namespace tv::shell {

// Rejection texts of the argument reader: "invalid args `{key}` for command `{command}`: {reason}".
std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reason);
std::string missing_key_reason(std::string_view command, std::string_view key);
std::string bytes_payload_reason(std::string_view command, std::string_view key);
// "invalid type: {found}, expected {expected}", `found` worded from the value ("integer `5`").
// A number outside the admitted range is worded so too ("integer `4294967296`, expected u32").
std::string invalid_type_reason(const Json& found, std::string_view expected);

// A screen position the shell hands to the system: finite and far inside the range of the
// system's integer coordinates (every screen ever built fits many times over).
inline constexpr double kMaxScreenCoordinate = 16'777'216.0;

// How an argument of type T is read from its JSON value, and what it is called in a refusal.
template <typename T>
struct ArgumentKind;

template <>
struct ArgumentKind<bool> {
  static constexpr std::string_view expected = "a boolean";
  static std::optional<bool> from(const Json& value) {
    return value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt;
  }
};

// Owned text.
template <>
struct ArgumentKind<std::string> {
  static constexpr std::string_view expected = "a string";
  static std::optional<std::string> from(const Json& value) {
    return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
  }
};

// Text borrowed from the arguments, which outlive it.
template <>
struct ArgumentKind<std::string_view> {
  static constexpr std::string_view expected = "a borrowed string";
  static std::optional<std::string_view> from(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return std::string_view(value.get_ref<const std::string&>());
  }
};

// Any JSON number.
template <>
struct ArgumentKind<double> {
  static constexpr std::string_view expected = "f64";
  static std::optional<double> from(const Json& value) {
    return value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
  }
};

// An integer JSON number within the range of T: never a fraction, never cut to fit.
template <std::integral T>
requires(!std::same_as<T, bool>) struct ArgumentKind<T> {
  static constexpr std::string_view expected = [] {
    if constexpr (std::same_as<T, std::uint8_t>) return std::string_view("u8");
    if constexpr (std::same_as<T, std::uint32_t>) return std::string_view("u32");
    if constexpr (std::same_as<T, std::uint64_t>) return std::string_view("u64");
    if constexpr (std::same_as<T, std::int32_t>) return std::string_view("i32");
    if constexpr (std::same_as<T, std::int64_t>) return std::string_view("i64");
  }();
  static_assert(!expected.empty(), "no name for this integer type");

  static std::optional<T> from(const Json& value) {
    if (value.is_number_unsigned()) {
      const auto n = value.get<std::uint64_t>();
      if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
      return static_cast<T>(n);
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto n = value.get<std::int64_t>();
    if (n < 0) {
      if constexpr (std::is_unsigned_v<T>) {
        return std::nullopt;
      } else if (n < std::numeric_limits<T>::min()) {
        return std::nullopt;
      }
    } else if (static_cast<std::uint64_t>(n) >
               static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
      return std::nullopt;
    }
    return static_cast<T>(n);
  }
};

// Reads the named arguments of one command from one JSON object. Absent and null are the same
// for an optional argument; a value of another kind is refused, never passed over.
class ArgumentReader {
 public:
  // The arguments of a call. A call that sent a byte payload has no named arguments: every key
  // is refused with the bytes-payload reason.
  explicit ArgumentReader(const Call& call);
  // The values a byte call sends beside its payload (`path`, `options`, `rid`); for a JSON call
  // its arguments.
  static ArgumentReader beside_payload(const Call& call);
  // The members of `object` (nothing when it is not an object), refused under `command`'s name.
  // Both must outlive the reader.
  ArgumentReader(const Json& object, std::string_view command);

  std::string_view command() const { return command_; }

  // Present, of any kind (null included).
  Result<const Json*> value(std::string_view key) const;
  // Absent or null: nullptr.
  const Json* optional_value(std::string_view key) const;

  template <typename T>
  Result<T> required(std::string_view key) const {
    auto found = value(key);
    if (!found) return unexpected(std::move(found.error()));
    return as<T>(key, **found);
  }

  template <typename T>
  Result<std::optional<T>> optional(std::string_view key) const {
    const Json* found = optional_value(key);
    if (!found) return std::optional<T>{};
    auto read = as<T>(key, *found);
    if (!read) return unexpected(std::move(read.error()));
    return std::optional<T>(*std::move(read));
  }

  // A resource id the page got from an earlier call: a u32, never cut down from a larger number.
  Result<ResourceId> resource_id(std::string_view key = "rid") const {
    return required<ResourceId>(key);
  }

  // A channel of the calling page (`{"__channel__": id}`).
  Result<Channel> channel(std::string_view key) const;
  Result<std::optional<Channel>> optional_channel(std::string_view key) const;

  // A coordinate of a screen position (see kMaxScreenCoordinate).
  Result<double> screen_coordinate(std::string_view key) const;

  // The members of an object argument, read under the same command; absent or null gives none,
  // anything but an object is refused as not being `expected`.
  Result<std::optional<ArgumentReader>> optional_object(std::string_view key,
                                                        std::string_view expected) const;
  // The members of an object that is not itself a named argument (an entry of a list); nothing
  // when it is not an object.
  ArgumentReader members_of(const Json& object) const;

  // Refusals in the reader's words, for the rules a set adds of its own.
  unexpected<std::string> refuse(std::string_view key, std::string_view reason) const;
  unexpected<std::string> refuse_type(std::string_view key, const Json& found,
                                      std::string_view expected) const;

 private:
  ArgumentReader(const Json& object, std::string_view command, const Call* call,
                 bool bytes_payload);

  template <typename T>
  Result<T> as(std::string_view key, const Json& found) const {
    if (auto read = ArgumentKind<T>::from(found)) return *std::move(read);
    return refuse_type(key, found, ArgumentKind<T>::expected);
  }

  const Json* object_;
  std::string_view command_;
  const Call* call_;  // for channels; null when the values came from elsewhere
  bool bytes_payload_;
};

// Reads a required text argument, borrowed from the call's arguments; else the rejection text.
Result<std::string_view> read_string_argument(const Call& call, std::string_view key);

}  // namespace tv::shell
