/*
 * Tests that parse_rfc3339 accepts full RFC 3339 timestamps and that format_update_date writes
 * them with a space instead of T, an unpadded hour, a fraction kept to its significant digits but
 * never empty, and an offset with seconds.
 */
#include "shell/sets/updater/rfc3339.hpp"

#include <gtest/gtest.h>

namespace tv::updater {
namespace {

TEST(UpdateDate, IsWrittenWithBlanksAFractionAndTheFullOffset) {
  const std::pair<const char*, const char*> cases[] = {
      {"2025-01-31T09:00:00Z", "2025-01-31 9:00:00.0 +00:00:00"},
      {"2025-01-31T23:05:09.120Z", "2025-01-31 23:05:09.12 +00:00:00"},
      {"2025-01-31t00:00:00.000000001z", "2025-01-31 0:00:00.000000001 +00:00:00"},
      {"2024-02-29T12:30:00+09:00", "2024-02-29 12:30:00.0 +09:00:00"},
      {"2025-06-01T08:00:00-05:30", "2025-06-01 8:00:00.0 -05:30:00"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(format_update_date(parse_rfc3339(in).value()), out);
  }
}

TEST(UpdateDate, RefusesWhatIsNotRfc3339) {
  // 2025-02-29 fails because 2025 is not a leap year; a missing offset, an empty fraction and an
  // offset without a colon are refused as well.
  for (const char* text :
       {"", "2025-01-31", "2025-01-31 09:00:00Z", "2025-13-01T00:00:00Z", "2025-02-29T00:00:00Z",
        "2025-01-31T24:00:00Z", "2025-01-31T09:00:00", "2025-01-31T09:00:00.Z",
        "2025-01-31T09:00:00+0900", "31/01/2025", "2025-01-31T09:00:00Z trailing"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_rfc3339(text));
  }
}

}  // namespace
}  // namespace tv::updater
