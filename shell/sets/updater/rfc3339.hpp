#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/core/result.hpp"

namespace tv::updater {

// A release time as the manifest states it, kept in its own UTC offset.
struct Rfc3339Time {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  std::uint32_t nanosecond = 0;
  int offset_seconds = 0;
};

// The error is the parser's reason, without any prefix.
shell::Result<Rfc3339Time> parse_rfc3339(std::string_view text);

// "2025-01-31 9:00:00.0 +00:00:00": the form the interface receives as `date`.
std::string format_update_date(const Rfc3339Time& time);

}  // namespace tv::updater
