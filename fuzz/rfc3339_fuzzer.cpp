// The RFC 3339 date parser of release manifests, and the date text the page receives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/sets/updater/rfc3339.hpp"
#include "shell/sets/updater/updater_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tv::updater;
  try {
    const Rfc3339Time time = Rfc3339Time::parse({reinterpret_cast<const char*>(data), size});
    if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > 31) std::abort();
    if (time.hour > 23 || time.minute > 59 || time.second > 60) std::abort();
    if (time.nanosecond > 999'999'999u) std::abort();
    (void)formatUpdateDate(time);
  } catch (const UpdaterError&) {
  }
  return 0;
}
