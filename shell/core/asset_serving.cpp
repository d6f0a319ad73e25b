/*
 * Answers the web view's requests for interface files from an Assets table. serve_embedded_file
 * turns the address into a request path with request_path_of, then tries four table keys built by
 * file_key_of: the path itself, the path with ".html", the path with "/index.html", and the root
 * "index.html". The first file found is typed with content_type_of, which checks the leading bytes
 * first and falls back to the extension table. HTML files are passed through utf8_lossy before
 * they are sent. When not even the root page exists, the answer is a 500 with a plain-text
 * message.
 */
#include "shell/core/asset_serving.hpp"

#include <array>
#include <cctype>
#include <cstring>

#include "shell/core/percent_encoding.hpp"
#include "shell/core/utf8.hpp"

namespace tv::shell {
namespace {

// True when s ends with tail; an empty tail always matches.
bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Compares signature against the bytes starting at offset; false when content is too short to hold
// it, so a short file is never read past its end.
bool starts_with_bytes(std::span<const std::uint8_t> content, std::string_view signature,
                       std::size_t offset = 0) {
  if (content.size() < offset + signature.size()) return false;
  return std::memcmp(content.data() + offset, signature.data(), signature.size()) == 0;
}

// Skips leading whitespace, then asks whether the text opens with one of the tags below, compared
// case-insensitively and followed by a space or '>'.
bool looks_like_html(std::span<const std::uint8_t> content) {
  static constexpr std::array<std::string_view, 17> tags = {"<!DOCTYPE HTML",
                                                            "<HTML",
                                                            "<HEAD",
                                                            "<SCRIPT",
                                                            "<IFRAME",
                                                            "<H1",
                                                            "<DIV",
                                                            "<FONT",
                                                            "<TABLE",
                                                            "<A",
                                                            "<STYLE",
                                                            "<TITLE",
                                                            "<B",
                                                            "<BODY",
                                                            "<BR",
                                                            "<P",
                                                            "<!--"};
  std::size_t i = 0;
  while (i < content.size() && (content[i] == ' ' || content[i] == '\t' || content[i] == '\n' ||
                                content[i] == '\f' || content[i] == '\r'))
    ++i;
  for (const auto tag : tags) {
    // A tag needs one byte after it, so content that ends right after "<html" does not match.
    if (content.size() < i + tag.size() + 1) continue;
    bool same = true;
    for (std::size_t j = 0; j < tag.size() && same; ++j)
      same = std::toupper(content[i + j]) == static_cast<unsigned char>(tag[j]);
    const std::uint8_t next = content[i + tag.size()];
    // The following byte keeps prefixes apart: "<p>" matches "<P", but "<pre>" does not, since 'R'
    // follows.
    if (same && (next == ' ' || next == '>')) return true;
  }
  return false;
}

// The checks run in order and the first signature that matches wins; nullptr when none does, so
// the caller falls back to the extension.
const char* sniffed_type(std::span<const std::uint8_t> c) {
  using namespace std::string_view_literals;
  if (starts_with_bytes(c, "\x89PNG"sv)) return "image/png";
  if (starts_with_bytes(c, "\xFF\xD8\xFF"sv)) return "image/jpeg";
  if (starts_with_bytes(c, "GIF87a"sv) || starts_with_bytes(c, "GIF89a"sv)) return "image/gif";
  // Both RIFF forms share the first four bytes and differ only in the four at offset 8.
  if (starts_with_bytes(c, "RIFF"sv) && starts_with_bytes(c, "WEBP"sv, 8)) return "image/webp";
  if (starts_with_bytes(c, "RIFF"sv) && starts_with_bytes(c, "WAVE"sv, 8)) return "audio/x-wav";
  if (starts_with_bytes(c, "wOF2\x00\x01\x00\x00"sv) ||
      starts_with_bytes(c, "wOFF\x00\x01\x00\x00"sv))
    return "application/font-woff";
  if (starts_with_bytes(c, "%PDF"sv)) return "application/pdf";
  if (starts_with_bytes(c, "PK\x03\x04"sv)) return "application/zip";
  if (starts_with_bytes(c, "\x1F\x8B"sv)) return "application/gzip";
  if (starts_with_bytes(c, "\0asm"sv)) return "application/wasm";
  if (starts_with_bytes(c,
                        "\x7F"
                        "ELF"sv))
    return "application/x-executable";
  if (starts_with_bytes(c, "OggS"sv)) return "audio/ogg";
  if (starts_with_bytes(c, "fLaC"sv)) return "audio/x-flac";
  // Matched at offset 4, not at the start of the content.
  if (starts_with_bytes(c, "ftyp"sv, 4)) return "video/mp4";
  if (starts_with_bytes(c, "<?xml "sv)) return "text/xml";
  if (looks_like_html(c)) return "text/html";
  return nullptr;
}

// Takes the text after the last '.', or the whole path when there is none, and matches it
// case-sensitively: "a.tar.gz" gives "gz", which is not listed, so it becomes text/html, as do
// "README" and "app.JS".
std::string type_of_extension(std::string_view path) {
  const auto dot = path.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? path : path.substr(dot + 1);
  struct Row {
    std::string_view extension;
    const char* type;
  };
  static constexpr Row rows[] = {
      {"js", "text/javascript"},    {"mjs", "text/javascript"},
      {"css", "text/css"},          {"less", "text/css"},
      {"sass", "text/css"},         {"styl", "text/css"},
      {"html", "text/html"},        {"txt", "text/plain"},
      {"json", "application/json"}, {"jsonld", "application/ld+json"},
      {"csv", "text/csv"},          {"ico", "image/vnd.microsoft.icon"},
      {"svg", "image/svg+xml"},     {"rtf", "application/rtf"},
      {"mp4", "video/mp4"},         {"bin", "application/octet-stream"},
  };
  for (const auto& row : rows)
    if (row.extension == last) return row.type;
  return "text/html";
}

}  // namespace

// The first header whose name equals name exactly (case counts), or null when there is none.
const std::string* HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key == name) return &value;
  return nullptr;
}

std::string request_path_of(std::string_view address, std::string_view origin) {
  address = address.substr(0, address.find_first_of("?#"));
  std::string_view path;
  // An address that does not begin with origin leaves path empty and so gets "index.html".
  if (address.substr(0, origin.size()) == origin) path = address.substr(origin.size());
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  std::string decoded = utf8_lossy(percent_decode_leniently(path));
  if (decoded.empty()) return "index.html";
  // Drops the first character, the '/' that follows the origin.
  return decoded.substr(1);
}

// Example: "a//./b\\c.js" gives "/a/b/c.js", and both "" and "./" give "/".
std::string file_key_of(std::string_view path) {
  std::string key;
  std::size_t start = 0;
  // The <= lets the loop see the empty part after a trailing separator and stop there.
  while (start <= path.size()) {
    const auto end = path.find_first_of("/\\", start);
    const auto part =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!part.empty() && part != ".") key.append("/").append(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

std::string content_type_of(std::span<const std::uint8_t> content, std::string_view request_path) {
  // SVG skips sniffing, so an SVG that begins with an XML declaration is typed image/svg+xml, not
  // text/xml.
  if (!ends_with(request_path, ".svg")) {
    if (const char* sniffed = sniffed_type(content)) return sniffed;
  }
  return type_of_extension(request_path);
}

HttpResponse serve_embedded_file(const Assets& assets, std::string_view address,
                                 std::string_view origin) {
  const std::string path = request_path_of(address, origin);
  // With path "docs" the keys are "/docs", "/docs.html", "/docs/index.html" and "/index.html"; the
  // last one makes any unknown path get the page.
  const std::string candidates[] = {file_key_of(path), file_key_of(path + ".html"),
                                    file_key_of(path + "/index.html"), file_key_of("index.html")};
  for (const auto& key : candidates) {
    auto content = assets.get(key);
    if (!content) continue;
    HttpResponse response;
    // HTML content is rebuilt through utf8_lossy, replacing the fetched bytes.
    if (ends_with(key, ".html")) {
      const std::string text =
          utf8_lossy({reinterpret_cast<const char*>(content->data()), content->size()});
      content = Bytes(text.begin(), text.end());
    }
    response.headers = {{"Access-Control-Allow-Origin", std::string(origin)},
                        {"Content-Type", content_type_of(*content, path)}};
    response.body = std::move(*content);
    return response;
  }
  // Reached only when even "/index.html" is missing.
  HttpResponse failure;
  failure.status = 500;
  failure.headers = {{"Content-Type", "text/plain"},
                     {"Access-Control-Allow-Origin", std::string(origin)}};
  const std::string text = "asset not found: " + path;
  failure.body = Bytes(text.begin(), text.end());
  return failure;
}

}  // namespace tv::shell
