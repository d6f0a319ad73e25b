#include "shell/sets/updater/endpoint_url.hpp"

#include <curl/curl.h>

#include <memory>

#include "shell/sets/updater/updater_error.hpp"

namespace tv::updater {
namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

UrlHandle parseUrl(std::string_view text) {
  UrlHandle url(curl_url());
  if (!url) throw UpdaterError("out of memory while parsing a URL");
  std::string copy(text);
  CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (rc != CURLUE_OK) throw UpdaterError("invalid URL `" + copy + "`: " + curl_url_strerror(rc));
  return url;
}

std::string getPart(CURLU* url, CURLUPart part) {
  char* out = nullptr;
  if (curl_url_get(url, part, &out, 0) != CURLUE_OK || !out) return {};
  std::string s(out);
  curl_free(out);
  return s;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

// A "+" would read as a blank in a query, and control characters break the URL.
std::string encodeVersion(std::string_view version) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : version) {
    if (c < 0x20 || c == 0x7F || c == '+') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::string normalizeUrl(std::string_view text) {
  return getPart(parseUrl(text).get(), CURLUPART_URL);
}

std::string urlScheme(std::string_view text) {
  return getPart(parseUrl(text).get(), CURLUPART_SCHEME);
}

std::string fillEndpointPlaceholders(std::string_view endpoint, const EndpointValues& values) {
  std::string text(endpoint);
  std::string version = encodeVersion(values.currentVersion);
  replaceAll(text, "%7B%7Bcurrent_version%7D%7D", version);
  replaceAll(text, "%7B%7Btarget%7D%7D", values.target);
  replaceAll(text, "%7B%7Barch%7D%7D", values.arch);
  replaceAll(text, "{{current_version}}", version);
  replaceAll(text, "{{target}}", values.target);
  replaceAll(text, "{{arch}}", values.arch);
  return normalizeUrl(text);
}

}  // namespace tv::updater
