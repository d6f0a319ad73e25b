// Which origin a page, a calling frame or a navigation belongs to.
#include "shell/core/origin.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace tv::shell;

// The Origin header decides when present; otherwise the Referer gives the URL, and with neither
// the caller is taken as the local page.
TEST(CallerOrigin, IsTheCallingFramesOwn) {
  using Headers = std::map<std::string, std::string>;
  struct Case {
    Headers headers;
    bool local;
    std::string url;
  };
  // about:srcdoc as Referer maps to the app's own origin, and an Origin of null wins over a local
  // Referer, so that caller is not local.
  const Case cases[] = {
      {{}, true, "tolvane://localhost"},
      {{{"referer", "tolvane://localhost/index.html"}}, true, "tolvane://localhost/index.html"},
      {{{"referer", "about:srcdoc"}}, true, "tolvane://localhost"},
      {{{"origin", "tolvane://localhost"}}, true, "tolvane://localhost"},
      {{{"origin", "null"}, {"referer", "tolvane://localhost/index.html"}}, false, "null"},
      {{{"origin", "tolvane://evil"}}, false, "tolvane://evil"},
      {{{"origin", "https://example.com"}}, false, "https://example.com"},
  };
  for (const auto& c : cases) {
    const Origin origin = caller_origin(c.headers);
    EXPECT_EQ(origin.is_local(), c.local) << c.url;
    EXPECT_EQ(origin.url, c.url);
  }
}

TEST(Navigation, StaysOnOurOriginOrTheEmptyFrameDocuments) {
  for (const char* allowed : {"tolvane://localhost", "tolvane://localhost/index.html",
                              "tolvane://localhost/index.html?again#top", "tolvane://localhost?x",
                              "about:blank", "about:srcdoc"}) {
    EXPECT_TRUE(navigation_allowed(allowed)) << allowed;
  }
  // Refused are look-alike hosts, an explicit port, user info, a fragment on about:blank, blob
  // URLs of the app's own origin and other schemes; only the exact local host and the two empty
  // frame documents pass.
  for (const char* refused :
       {"", "http://127.0.0.1:8000/", "https://example.com/", "tolvane://evil/index.html",
        "tolvane://localhost.evil/", "tolvane://localhost:80/", "tolvane://user@localhost/",
        "data:text/html,<p>x</p>", "file:///etc/passwd", "about:blank#x",
        "blob:tolvane://localhost/1", "javascript:alert(1)"}) {
    EXPECT_FALSE(navigation_allowed(refused)) << refused;
  }
}

// Only the app's scheme with exactly the localhost host counts as local; a host that merely starts
// with localhost, another scheme and the empty URL do not.
TEST(PageOrigin, OnlyOurOwnSchemeIsLocal) {
  EXPECT_TRUE(origin_of_page("tolvane://localhost/index.html").is_local());
  EXPECT_TRUE(origin_of_page("tolvane://localhost").is_local());
  EXPECT_FALSE(origin_of_page("tolvane://localhost.evil.example/").is_local());
  EXPECT_FALSE(origin_of_page("https://example.com/").is_local());
  EXPECT_FALSE(origin_of_page("").is_local());
}

}  // namespace
