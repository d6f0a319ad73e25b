/*
 * Parses URLs through libcurl's CURLU handle, which is held in a unique_ptr that frees it on every
 * return. parse_url first rejects an empty authority, then copies the scheme, the lower-cased
 * host, the port and the path with its query and fragment into a Url. normalize_url hands back
 * libcurl's whole-URL form instead.
 */
#include "shell/core/url.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace tv::shell {
namespace {

struct UrlHandleDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

std::optional<std::string> part_of(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  // A part libcurl cannot give yields nullopt; a part it gives is copied and the curl string
  // freed.
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
  std::string copy(text);
  curl_free(text);
  return copy;
}

Result<UrlHandle> parse_handle(std::string_view text) {
  UrlHandle url(curl_url());
  if (!url) return unexpected(std::string("out of memory"));
  const std::string copy(text);
  const CURLUcode code =
      curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (code != CURLUE_OK) return unexpected(std::string(curl_url_strerror(code)));
  return url;
}

}  // namespace

std::string Url::to_string() const {
  std::string text = scheme + "://" + host;
  if (port) text += ":" + std::to_string(*port);
  return text + path;
}

Result<Url> parse_url(std::string_view text) {
  // libcurl reads "http:///path" as the host "path"; an empty authority is no host at all.
  const auto scheme_end = text.find("://");
  if (scheme_end != std::string_view::npos &&
      (scheme_end + 3 == text.size() || text[scheme_end + 3] == '/')) {
    return unexpected(std::string("empty host"));
  }
  auto parsed_handle = parse_handle(text);
  if (!parsed_handle) return unexpected(std::move(parsed_handle.error()));
  CURLU* url = parsed_handle->get();

  Url parsed;
  parsed.scheme = part_of(url, CURLUPART_SCHEME).value_or("");
  parsed.host = part_of(url, CURLUPART_HOST).value_or("");
  // Each byte reaches tolower as unsigned char, so bytes above 127 are not passed as negative
  // values.
  std::ranges::transform(parsed.host, parsed.host.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (const auto port = part_of(url, CURLUPART_PORT)) parsed.port = std::stoi(*port);
  // With no path part the path becomes "/".
  parsed.path = part_of(url, CURLUPART_PATH).value_or("/");
  if (const auto query = part_of(url, CURLUPART_QUERY)) parsed.path += "?" + *query;
  if (const auto fragment = part_of(url, CURLUPART_FRAGMENT)) parsed.path += "#" + *fragment;
  return parsed;
}

Result<std::string> normalize_url(std::string_view text) {
  auto url = parse_handle(text);
  if (!url) return unexpected(std::move(url.error()));
  return part_of(url->get(), CURLUPART_URL).value_or("");
}

}  // namespace tv::shell
