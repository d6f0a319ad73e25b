/*
 * Tests the serving steps one at a time. An address becomes a request path, the path becomes a
 * table key, and content bytes plus path become a Content-Type. serve_embedded_file is then run
 * over a small map-backed Assets to reach its failure and UTF-8 repair paths. The address and key
 * tests pin exact string forms, so changes to slash, dot or percent handling show up here first.
 * utf8_lossy is checked on its own at the end, including how many replacement characters each kind
 * of broken sequence yields.
 */
#include "shell/core/asset_serving.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/core/utf8.hpp"

namespace {

using namespace tv::shell;

std::string body_of(const HttpResponse& r) { return std::string(r.body.begin(), r.body.end()); }

TEST(RequestPath, FollowsTheAddressRules) {
  const struct {
    const char* address;
    const char* path;
  } cases[] = {
      {"tolvane://localhost", "index.html"},
      {"tolvane://localhost/", "index.html"},
      {"tolvane://localhost/index.html?x=1#top", "index.html"},
      {"tolvane://localhost/a/b/", "a/b"},
      {"tolvane://localhost/a/b//", "a/b/"},
      {"tolvane://localhost/_next%2Fstatic", "_next/static"},
      {"tolvane://localhost/%E6%B8%AC", "\xE6\xB8\xAC"},
      {"tolvane://localhost/%FF", "\xEF\xBF\xBD"},
      {"tolvane://localhost/%zz", "%zz"},
      {"https://example.com/index.txt", "index.html"},
      {"tolvane://localhost#frag", "index.html"},
  };
  for (const auto& c : cases) EXPECT_EQ(request_path_of(c.address), c.path) << c.address;
}

// Splits on forward and back slashes, drops empty and single-dot components, keeps .. as a
// component, and joins the rest behind a leading slash. An empty or bare-slash path gives "/". For
// example, \x\.\y splits into x, . and y, and joins to /x/y.
TEST(FileKey, JoinsTheComponents) {
  const struct {
    const char* path;
    const char* key;
  } cases[] = {
      {"a//b", "/a/b"},
      {"a\\b", "/a/b"},
      {"./a/b", "/a/b"},
      {"a/../b", "/a/../b"},
      {"", "/"},
      {"/", "/"},
      {"index.html", "/index.html"},
      {"\\x\\.\\y", "/x/y"},
      {"a/./b/.", "/a/b"},
  };
  for (const auto& c : cases) EXPECT_EQ(file_key_of(c.path), c.key) << c.path;
}

// The leading bytes are looked at before the extension. PNG and WOFF/WOFF2 signatures are
// recognised, and markup that looks like HTML, even after leading whitespace, is typed text/html
// whatever the path says. wOF2 followed by OTTO is not taken as a font. <b x> counts as a tag but
// <bx> does not, and an SVG body is image/svg+xml only under a .svg path.
TEST(ContentType, SignatureFirstThenExtension) {
  const auto type = [](std::string_view content, std::string_view path) {
    return content_type_of({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()},
                           path);
  };
  using namespace std::string_view_literals;
  EXPECT_EQ(type("\x89PNG\r\n"sv, "x.css"), "image/png");
  EXPECT_EQ(type("wOF2\x00\x01\x00\x00rest"sv, "font.woff2"), "application/font-woff");
  EXPECT_EQ(type("wOFF\x00\x01\x00\x00rest"sv, "font.woff"), "application/font-woff");
  EXPECT_EQ(type("wOF2OTTOrest"sv, "font.woff2"), "text/html");
  EXPECT_EQ(type("  \n<!doctype html><html>", "no/such/file.js"), "text/html");
  EXPECT_EQ(type("<div>", "a.js"), "text/html");
  EXPECT_EQ(type("<b x>", "a.txt"), "text/html");
  EXPECT_EQ(type("<bx>", "a.txt"), "text/plain");
  EXPECT_EQ(type("<!-- c --><svg/>", "badge.svg"), "image/svg+xml");
  EXPECT_EQ(type("<!-- c --><svg/>", "badge"), "text/html");
  const struct {
    const char* path;
    const char* type;
  } by_extension[] = {
      {"a.js", "text/javascript"},    {"a.mjs", "text/javascript"},
      {"a.css", "text/css"},          {"a.less", "text/css"},
      {"a.sass", "text/css"},         {"a.styl", "text/css"},
      {"a.html", "text/html"},        {"a.txt", "text/plain"},
      {"a.json", "application/json"}, {"a.jsonld", "application/ld+json"},
      {"a.csv", "text/csv"},          {"a.ico", "image/vnd.microsoft.icon"},
      {"a.svg", "image/svg+xml"},     {"a.rtf", "application/rtf"},
      {"a.mp4", "video/mp4"},         {"a.bin", "application/octet-stream"},
      {"a.woff2", "text/html"},       {"js", "text/javascript"},
      {"LICENSE", "text/html"},
  };
  // The body "plain" matches no signature, so the path alone decides. A bare "js" still counts as
  // the js extension, while .woff2 without its signature and a name with no dot both fall to
  // text/html.
  for (const auto& c : by_extension) EXPECT_EQ(type("plain", c.path), c.type) << c.path;
}

// Only the lookups matter here: a table without the page, and one whose page does not decode.
class MapAssets final : public Assets {
 public:
  // Each key maps to bytes, or to nullopt for an entry that is listed but yields no content.
  explicit MapAssets(std::map<std::string, std::optional<Bytes>> files)
      : files_(std::move(files)) {}
  // An absent key and a key mapped to nullopt both return nullopt, so the server cannot tell the
  // two apart.
  std::optional<Bytes> get(std::string_view key) const override {
    const auto it = files_.find(std::string(key));
    return it == files_.end() ? std::nullopt : it->second;
  }
  // Listing and hashing return nothing; the tests below use lookups only.
  std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> iter() const override {
    return {};
  }
  std::vector<ScriptHash> csp_hashes(std::string_view) const override { return {}; }

 private:
  std::map<std::string, std::optional<Bytes>> files_;
};

// With neither the requested file nor the /index.html fallback available, the answer is a
// plain-text 500. Its body names the request path without the leading slash, and it still carries
// the origin header.
TEST(ServeEmbeddedFile, AnswersFiveHundredWhenNothingCanBeServed) {
  // The page key is present but gives nullopt, and that counts as unservable just as an absent key
  // would.
  const MapAssets empty({{"/index.html", std::nullopt}});
  const HttpResponse r = serve_embedded_file(empty, "tolvane://localhost/no/such.js");
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(*r.header("Content-Type"), "text/plain");
  EXPECT_EQ(*r.header("Access-Control-Allow-Origin"), "tolvane://localhost");
  EXPECT_EQ(body_of(r), "asset not found: no/such.js");
  EXPECT_EQ(body_of(serve_embedded_file(empty, "tolvane://localhost/")),
            "asset not found: index.html");
}

// The same 0xff byte becomes U+FFFD when served as the page, yet /raw.bin comes back byte for
// byte, so the repair applies to the page and not to every body.
TEST(ServeEmbeddedFile, RepairsInvalidUtf8OnlyInPages) {
  const Bytes broken = {'<', 'p', '>', 0xff, '!'};
  const MapAssets files({{"/index.html", broken}, {"/raw.bin", broken}});
  EXPECT_EQ(body_of(serve_embedded_file(files, "tolvane://localhost/")), "<p>\xEF\xBF\xBD!");
  EXPECT_EQ(serve_embedded_file(files, "tolvane://localhost/raw.bin").body, broken);
}

// A truncated three-byte sequence gives one U+FFFD, even when ASCII follows it. The overlong C0 80
// gives two and the surrogate ED A0 80 gives three, because no valid sequence can start at those
// bytes, so each byte is replaced alone.
TEST(Utf8Lossy, ReplacesEachBrokenSequenceOnce) {
  EXPECT_EQ(utf8_lossy("ok \xE6\xB8\xAC"), "ok \xE6\xB8\xAC");
  EXPECT_EQ(utf8_lossy("\xE6\xB8"), "\xEF\xBF\xBD");
  EXPECT_EQ(utf8_lossy("\xE6\xB8x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(utf8_lossy("\xC0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(utf8_lossy("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
