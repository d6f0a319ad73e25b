/*
 * Tests parse_semver and compare_with_build_metadata: versions order by semantic-version
 * precedence and then by build metadata, so a rebuild sorts after its plain release, while parsing
 * keeps the normal text form and refuses malformed or overflowing input.
 */
#include "shell/core/semver.hpp"

#include <gtest/gtest.h>

namespace tv::shell {
namespace {

struct Ordering {
  const char* lower;
  const char* higher;
};

TEST(SemVer, OrdersByPrecedenceThenBuildMetadata) {
  // Numeric identifiers compare as numbers, so beta.2 precedes beta.11, and a pre-release stays
  // below its release even with build metadata attached.
  const Ordering cases[] = {
      {"1.0.3", "1.0.4"},
      {"1.0.3", "1.1.0"},
      {"1.9.9", "2.0.0"},
      {"1.0.9", "1.0.10"},  // numeric, not textual
      {"1.0.3-rc.1", "1.0.3"},
      {"1.0.0-alpha", "1.0.0-alpha.1"},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta"},
      {"1.0.0-alpha.beta", "1.0.0-beta"},
      {"1.0.0-beta.2", "1.0.0-beta.11"},
      {"1.0.0-beta.11", "1.0.0-rc.1"},
      {"1.0.3", "1.0.3+1"},  // a rebuild counts as newer
      {"1.0.3+1", "1.0.3+2"},
      {"1.0.3-rc.1+9", "1.0.3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lower) + " < " + c.higher);
    auto a = parse_semver(c.lower).value(), b = parse_semver(c.higher).value();
    EXPECT_TRUE(compare_with_build_metadata(a, b) < 0);
    EXPECT_TRUE(compare_with_build_metadata(b, a) > 0);
  }
  EXPECT_TRUE(compare_with_build_metadata(parse_semver("1.0.3").value(),
                                          parse_semver("1.0.3").value()) == 0);
}

TEST(SemVer, KeepsTheNormalTextForm) {
  for (const char* text : {"1.0.4", "0.0.0", "10.20.30-rc.1+build.5", "1.0.0-0A.is.legal"})
    EXPECT_EQ(parse_semver(text)->to_string(), text);
}

TEST(SemVer, RefusesWhatIsNotASemanticVersion) {
  // The last case is 2^64, one past the largest 64-bit unsigned value; leading zeros in numeric
  // parts and an empty identifier are refused too.
  for (const char* text : {"", "1", "1.0", "1.0.3.4", "01.0.0", "1.0.0-", "1.0.0-01", "1.0.0+",
                           "1.0.0-a..b", "a.b.c", "1.0.0 ", "v1.0.0", "18446744073709551616.0.0"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_semver(text));
  }
}

}  // namespace
}  // namespace tv::shell
