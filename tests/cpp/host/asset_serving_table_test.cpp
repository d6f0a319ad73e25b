// Serving the files of a real embedded table, compressed by the generator.
#include <gtest/gtest.h>

#include <string>

#include "shell/core/asset_serving.hpp"
#include "shell/core/embedded_file_table.hpp"

namespace tv::test {
// Shared fixture table; page_of and the test below each wrap it in their own EmbeddedFileTable, so
// expected and served bodies are decoded from the same data.
const tv::shell::EmbeddedTableData& fixture_table();
}

namespace {

using namespace tv::shell;

// Copies the body bytes into a string so bodies compare with EXPECT_EQ and print readably when a
// case fails.
std::string body_of(const HttpResponse& r) { return std::string(r.body.begin(), r.body.end()); }

// Decodes one key straight from the table, without going through serving, to give the expected
// body; a key the table lacks yields an empty string.
std::string page_of(const std::string& key) {
  const EmbeddedFileTable table(tv::test::fixture_table());
  const auto bytes = table.get(key);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}

// Every address is expected to answer 200. An extensionless path tries its .html file and then its
// own index.html, and an unknown path falls back to /index.html. Upper-case names and .. segments
// are not resolved, so they land on that page too. Query, fragment, a trailing slash, escaped
// slashes, backslashes and doubled slashes are all folded away before the lookup.
TEST(ServeEmbeddedFile, FallsBackToThePage) {
  const EmbeddedFileTable table(tv::test::fixture_table());
  const std::string index = page_of("/index.html");
  // served_key is the table key whose decoded bytes the body must equal, and type is the expected
  // Content-Type; address is handed to serve_embedded_file unchanged.
  const struct {
    const char* address;
    const char* served_key;
    const char* type;
  } cases[] = {
      {"tolvane://localhost/", "/index.html", "text/html"},
      {"tolvane://localhost", "/index.html", "text/html"},
      {"tolvane://localhost/index.html?x=1#top", "/index.html", "text/html"},
      {"tolvane://localhost/404", "/404.html", "text/html"},
      {"tolvane://localhost/about", "/about.html", "text/html"},
      {"tolvane://localhost/docs", "/docs/index.html", "text/html"},
      {"tolvane://localhost/no/such/file.js", "/index.html", "text/html"},
      {"tolvane://localhost/INDEX.HTML", "/index.html", "text/html"},
      {"tolvane://localhost/a/../index.txt", "/index.html", "text/html"},
      {"tolvane://localhost/index.txt", "/index.txt", "text/plain"},
      {"tolvane://localhost/createdon.png", "/createdon.png", "image/png"},
      {"tolvane://localhost/_next/static/media/0123456789abcdef-s.woff2",
       "/_next/static/media/0123456789abcdef-s.woff2", "application/font-woff"},
      {"tolvane://localhost/_next/static/chunks/app.js", "/_next/static/chunks/app.js",
       "text/javascript"},
      {"tolvane://localhost/_next/static/css/sheet.css/", "/_next/static/css/sheet.css",
       "text/css"},
      {"tolvane://localhost/_next%2Fstatic%2Fcss%2Fsheet.css", "/_next/static/css/sheet.css",
       "text/css"},
      {"tolvane://localhost/_next\\static\\css\\sheet.css", "/_next/static/css/sheet.css",
       "text/css"},
      {"tolvane://localhost//_next//static/css/sheet.css", "/_next/static/css/sheet.css",
       "text/css"},
      {"tolvane://localhost/badge.svg", "/badge.svg", "image/svg+xml"},
      {"tolvane://localhost/data.json", "/data.json", "application/json"},
      {"tolvane://localhost/about.html", "/about.html", "text/html"},
  };
  for (const auto& c : cases) {
    const HttpResponse r = serve_embedded_file(table, c.address);
    EXPECT_EQ(r.status, 200) << c.address;
    // Comparing against a decoded key checks both which file was chosen and that it was
    // decompressed; for example, /about must give /about.html and not the fallback page.
    EXPECT_EQ(body_of(r), page_of(c.served_key)) << c.address;
    // ASSERT returns from the whole test, so a missing header ends the loop before the dereference
    // below.
    ASSERT_NE(r.header("Content-Type"), nullptr);
    EXPECT_EQ(*r.header("Content-Type"), c.type) << c.address;
    ASSERT_NE(r.header("Access-Control-Allow-Origin"), nullptr);
    EXPECT_EQ(*r.header("Access-Control-Allow-Origin"), "tolvane://localhost");
    // Only Content-Type and the origin allowance may be present, so any added header fails this
    // check.
    EXPECT_EQ(r.headers.size(), 2u) << "no other header, no content-security policy";
  }
}

}  // namespace
