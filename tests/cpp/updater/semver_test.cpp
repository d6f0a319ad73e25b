#include "shell/sets/updater/semver.hpp"

#include <gtest/gtest.h>

#include "shell/sets/updater/updater_error.hpp"

namespace tv::updater {
namespace {

struct Ordering {
  const char* lower;
  const char* higher;
};

TEST(SemVer, OrdersByPrecedenceThenBuildMetadata) {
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
    auto a = SemVer::parse(c.lower), b = SemVer::parse(c.higher);
    EXPECT_TRUE(compareVersions(a, b) < 0);
    EXPECT_TRUE(compareVersions(b, a) > 0);
  }
  EXPECT_TRUE(compareVersions(SemVer::parse("1.0.3"), SemVer::parse("1.0.3")) == 0);
}

TEST(SemVer, KeepsTheNormalTextForm) {
  for (const char* text : {"1.0.4", "0.0.0", "10.20.30-rc.1+build.5", "1.0.0-0A.is.legal"})
    EXPECT_EQ(SemVer::parse(text).toString(), text);
}

TEST(SemVer, RefusesWhatIsNotASemanticVersion) {
  for (const char* text : {"", "1", "1.0", "1.0.3.4", "01.0.0", "1.0.0-", "1.0.0-01", "1.0.0+",
                           "1.0.0-a..b", "a.b.c", "1.0.0 ", "v1.0.0", "18446744073709551616.0.0"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(SemVer::parse(text), UpdaterError);
  }
}

TEST(SemVer, IgnoresEveryLeadingV) {
  EXPECT_EQ(stripLeadingV("v1.0.4"), "1.0.4");
  EXPECT_EQ(stripLeadingV("vv1.0.4"), "1.0.4");
  EXPECT_EQ(stripLeadingV("1.0.4"), "1.0.4");
}

}  // namespace
}  // namespace tv::updater
