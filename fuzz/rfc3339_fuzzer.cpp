// The RFC 3339 date parser of release manifests, and the date text the page receives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/sets/updater/rfc3339.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tv::updater;
  const auto time = parse_rfc3339({reinterpret_cast<const char*>(data), size});
  if (!time) return 0;
  if (time->month < 1 || time->month > 12 || time->day < 1 || time->day > 31) std::abort();
  if (time->hour > 23 || time->minute > 59 || time->second > 60) std::abort();
  if (time->nanosecond > 999'999'999u) std::abort();
  (void)format_update_date(*time);
  return 0;
}
