#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv::updater {

// A release time as the manifest states it, kept in its own UTC offset.
struct Rfc3339Time {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  std::uint32_t nanosecond = 0;
  int offsetSeconds = 0;

  // Throws UpdaterError with the parser's reason (without any prefix).
  static Rfc3339Time parse(std::string_view text);
};

// "2025-01-31 9:00:00.0 +00:00:00": the form the interface receives as `date`.
std::string formatUpdateDate(const Rfc3339Time& time);

}  // namespace tv::updater
