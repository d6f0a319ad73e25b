/*
 * Table tests of GlobPattern. A compiled pattern must match the whole subject, case-sensitively.
 * `*` matches any run of characters, slashes and the empty run included, and `?` matches exactly
 * one character. Bracket classes take ranges and `!` negation, a `]` placed first in a class is
 * literal, and a backslash escapes the next character.
 */
#include "shell/acl/glob_pattern.hpp"

#include <gtest/gtest.h>

namespace tv::acl {
namespace {

struct GlobCase {
  const char* pattern;
  const char* subject;
  bool matches;
};

// The URL rows show that a scheme pattern must match the scheme exactly, so http and https
// patterns never admit each other.
TEST(GlobPattern, MatchesLabelsAndUrlsAsGlobs) {
  const GlobCase cases[] = {
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "main2", false},
      {"main", "mai", false},
      {"main", "", false},
      {"", "", true},
      {"*", "", true},
      {"*", "anything/at/all", true},
      {"main-*", "main-settings", true},
      {"main-*", "main", false},
      {"win?", "win1", true},
      {"win?", "win", false},
      {"win[0-9]", "win7", true},
      {"win[0-9]", "winx", false},
      {"win[!0-9]", "winx", true},
      {"win[!0-9]", "win7", false},
      {"[]]x", "]x", true},
      {"a\\*b", "a*b", true},
      {"a\\*b", "axb", false},
      {"https://*", "https://example.com/a/b?c#d", true},
      {"https://*", "http://example.com", false},
      {"http://*", "https://example.com", false},
      {"mailto:*", "mailto:someone@example.com", true},
      {"tel:*", "tel:+81-3-1234", true},
      {"https://*", "file:///etc/passwd", false},
      {"*.example.com/*", "https://a.example.com/x", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"**", "x", true},
  };
  for (const auto& c : cases) {
    const auto pattern = GlobPattern::compile(c.pattern);
    ASSERT_TRUE(pattern.has_value()) << c.pattern;
    EXPECT_EQ(pattern->matches(c.subject), c.matches) << c.pattern << " vs " << c.subject;
  }
}

// An unclosed class, a lone bracket, a trailing backslash and a reversed range each make compile
// return an empty optional.
TEST(GlobPattern, RejectsMalformedPatterns) {
  for (const char* text : {"win[0-9", "[", "trailing\\", "[z-a]"}) {
    EXPECT_FALSE(GlobPattern::compile(text).has_value()) << text;
  }
}

TEST(GlobPattern, KeepsItsSourceText) { EXPECT_EQ(GlobPattern::compile("main")->text(), "main"); }

}  // namespace
}  // namespace tv::acl
