/*
 * Tests the opener command set with a FakeLauncher that records what it would open or reveal
 * instead of launching anything. The fixture's global scope allows mailto, tel, http and https
 * URLs and denies nothing. The tests check that only URLs the scope admits reach the launcher,
 * that control and white-space characters are refused before the scope is consulted, that a deny
 * entry or a chosen application refuses a URL, that open_path and reveal need a scope entry or an
 * existing absolute path, and that the link-click page script is added only when asked for.
 */
#include "shell/sets/opener/opener_set.hpp"

#include <gtest/gtest.h>

#include "tests/cpp/sets/call_set.hpp"
#include "tests/cpp/sets/temp_folder.hpp"

namespace tv::sets {
namespace {

using shell::Json;
using test::FakeApp;
using testing::call_set;

// Records each request and always succeeds, so any refusal comes from the set.
class FakeLauncher : public shell::platform::Launcher {
 public:
  std::vector<std::string> opened;
  std::vector<std::string> revealed;
  shell::Result<void> open_uri(const std::string& uri) override {
    opened.push_back(uri);
    return {};
  }
  shell::Result<void> reveal(const std::string& path) override {
    revealed.push_back(path);
    return {};
  }
};

class OpenerSetTest : public ::testing::Test {
 protected:
  OpenerSetTest() {
    // Four allow patterns and an empty deny list, set in the constructor body, after `app` is
    // built.
    app.authority.scopes["opener"] =
        shell::Scope{{Json{{"url", "mailto:*"}}, Json{{"url", "tel:*"}}, Json{{"url", "http://*"}},
                      Json{{"url", "https://*"}}},
                     {}};
  }
  FakeApp app;
  // Declared before `set`, so it exists when ownership passes to the set at 516. The raw pointer
  // stays usable only while `set` lives.
  FakeLauncher* launcher = new FakeLauncher;
  // true turns on the link-click page script; 605 shows that false adds none.
  std::unique_ptr<shell::CommandSet> set =
      make_opener_set(true, std::unique_ptr<shell::platform::Launcher>(launcher));
};

TEST_F(OpenerSetTest, OpenUrlOpensOnlyWhatTheGlobalScopeAdmits) {
  struct Case {
    const char* url;
    bool opened;
  };
  for (const auto& c :
       {Case{"https://example.com/a?b=c", true}, Case{"http://127.0.0.1:8080/", true},
        Case{"mailto:someone@example.com", true}, Case{"tel:+4912345", true},
        Case{"file:///etc/passwd", false}, Case{"ftp://example.com/", false},
        Case{"javascript:alert(1)", false}, Case{"HTTPS-ish://x", false},
        Case{"/usr/bin/xterm", false}, Case{"", false}}) {
    // Cleared for each case, so the comparison covers only this URL.
    launcher->opened.clear();
    const auto outcome = call_set(*set, app, "plugin:opener|open_url", Json{{"url", c.url}});
    EXPECT_EQ(outcome.resolved(), c.opened) << c.url;
    EXPECT_EQ(launcher->opened,
              c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{})
        << c.url;
    if (!c.opened) {
      // A refusal quotes the whole URL.
      EXPECT_EQ(outcome.value(), std::string("Not allowed to open url ") + c.url);
    }
  }
}

TEST_F(OpenerSetTest, OpenUrlRefusesControlCharactersAndWhiteSpaceBeforeTheScope) {
  // Each matches "https://*" as a pattern would read it; the handler could take it for two.
  for (const std::string& url : std::vector<std::string>{
           "https://example.com/\nfile:///etc/passwd", "https://example.com/\r\nx", "https://a b",
           "https://example.com/\tx", std::string("https://example.com/\0x", 21),
           "https://example.com/\x7f", "https://example.com/\u0085x", "https://example.com/\u00a0x",
           "https://example.com/\u2028x", "https://example.com/\u3000x",
           "https://example.com/\u2009x", "https://example.com/\xc3",
           "https://example.com/\xed\xa0\x80", " https://example.com/", "https://example.com/\n"}) {
    const auto outcome = call_set(*set, app, "plugin:opener|open_url", Json{{"url", url}});
    ASSERT_TRUE(outcome.rejected()) << url;
    EXPECT_EQ(outcome.value(), "Not allowed to open url " + url);
  }
  EXPECT_TRUE(launcher->opened.empty());
  // Escaped, the same characters are part of one address.
  for (const char* url : {"https://example.com/%0Afile", "https://例え.jp/パス?q=é"}) {
    EXPECT_TRUE(call_set(*set, app, "plugin:opener|open_url", Json{{"url", url}}).resolved())
        << url;
  }
  EXPECT_EQ(launcher->opened.size(), 2u);
}

TEST_F(OpenerSetTest, ADenyEntryWinsOverAnAllowEntry) {
  app.authority.scopes["opener"].deny.push_back(Json{{"url", "https://blocked.example/*"}});
  EXPECT_TRUE(
      call_set(*set, app, "plugin:opener|open_url", Json{{"url", "https://blocked.example/x"}})
          .rejected());
  EXPECT_TRUE(launcher->opened.empty());
}

TEST_F(OpenerSetTest, OpeningWithAChosenApplicationIsRefused) {
  // Naming an application is refused even for an allowed URL.
  EXPECT_TRUE(call_set(*set, app, "plugin:opener|open_url",
                       Json{{"url", "https://example.com"}, {"with", "xterm -e sh"}})
                  .rejected());
  EXPECT_TRUE(launcher->opened.empty());
}

TEST_F(OpenerSetTest, OpenPathOpensNothingTheScopeDoesNotName) {
  // The scope holds only url entries, so no path is allowed.
  const auto outcome = call_set(*set, app, "plugin:opener|open_path", Json{{"path", "/bin/sh"}});
  ASSERT_TRUE(outcome.rejected());
  EXPECT_EQ(outcome.value(), "Not allowed to open path /bin/sh");
  EXPECT_TRUE(launcher->opened.empty());
}

TEST_F(OpenerSetTest, RevealShowsAnExistingItemAndRefusesAMissingOne) {
  testing::TempFolder folder;
  // Shell syntax in the name must reach the launcher unchanged, as compared at 593.
  const std::string file = folder.file("$(touch pwned).png");
  // reveal refuses missing items, so the file is created first.
  std::ofstream(file) << "x";
  ASSERT_TRUE(
      call_set(*set, app, "plugin:opener|reveal_item_in_dir", Json{{"path", file}}).resolved());
  EXPECT_EQ(launcher->revealed, std::vector<std::string>{file});
  EXPECT_TRUE(
      call_set(*set, app, "plugin:opener|reveal_item_in_dir", Json{{"path", folder.file("gone")}})
          .rejected());
  // A relative path is refused as well; only the first call reveals anything.
  EXPECT_TRUE(call_set(*set, app, "plugin:opener|reveal_item_in_dir", Json{{"path", "relative"}})
                  .rejected());
  EXPECT_EQ(launcher->revealed.size(), 1u);
}

TEST_F(OpenerSetTest, LinkClickHandlingAddsThePageScript) {
  // Exactly one script, and it calls open_url.
  ASSERT_EQ(set->page_scripts().size(), 1u);
  EXPECT_NE(set->page_scripts()[0].find("plugin:opener|open_url"), std::string::npos);
  EXPECT_TRUE(make_opener_set(false)->page_scripts().empty());
  EXPECT_EQ(set->name(), "opener");
}

}  // namespace
}  // namespace tv::sets
