#include "shell/sets/updater/endpoint_url.hpp"

#include <curl/curl.h>

#include <memory>

#include "shell/core/percent_encoding.hpp"

namespace tv::updater {
namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

shell::Result<UrlHandle> parse_url(std::string_view text) {
  UrlHandle url(curl_url());
  if (!url) return std::unexpected("out of memory while parsing a URL");
  std::string copy(text);
  CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (rc != CURLUE_OK)
    return std::unexpected("invalid URL `" + copy + "`: " + curl_url_strerror(rc));
  return url;
}

std::string get_part(CURLU* url, CURLUPart part) {
  char* out = nullptr;
  if (curl_url_get(url, part, &out, 0) != CURLUE_OK || !out) return {};
  std::string s(out);
  curl_free(out);
  return s;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

// A "+" would read as a blank in a query, and control characters break the URL.
std::string encode_version(std::string_view version) {
  std::string out;
  for (unsigned char c : version) {
    if (c < 0x20 || c == 0x7F || c == '+') {
      out += shell::percent_escape(c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

shell::Result<std::string> normalize_url(std::string_view text) {
  auto url = parse_url(text);
  if (!url) return std::unexpected(url.error());
  return get_part(url->get(), CURLUPART_URL);
}

shell::Result<std::string> url_scheme(std::string_view text) {
  auto url = parse_url(text);
  if (!url) return std::unexpected(url.error());
  return get_part(url->get(), CURLUPART_SCHEME);
}

shell::Result<std::string> fill_endpoint_placeholders(std::string_view endpoint,
                                                      const EndpointValues& values) {
  std::string text(endpoint);
  std::string version = encode_version(values.current_version);
  replace_all(text, "%7B%7Bcurrent_version%7D%7D", version);
  replace_all(text, "%7B%7Btarget%7D%7D", values.target);
  replace_all(text, "%7B%7Barch%7D%7D", values.arch);
  replace_all(text, "{{current_version}}", version);
  replace_all(text, "{{target}}", values.target);
  replace_all(text, "{{arch}}", values.arch);
  return normalize_url(text);
}

}  // namespace tv::updater
