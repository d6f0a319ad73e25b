#include "shell/core/config.hpp"

#include <cctype>

namespace tv::shell {

std::string Url::to_string() const {
  std::string text = scheme + "://" + host;
  if (port) text += ":" + std::to_string(*port);
  return text + path;
}

UrlParseResult parse_url(const std::string& text) {
  const auto scheme_end = text.find("://");
  if (scheme_end == std::string::npos || scheme_end == 0)
    return {std::nullopt, "relative URL without a base"};
  Url url;
  for (std::size_t i = 0; i < scheme_end; ++i) {
    const char c = text[i];
    const bool ok = std::isalpha(static_cast<unsigned char>(c)) ||
                    (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' ||
                               c == '-' || c == '.'));
    if (!ok) return {std::nullopt, "relative URL without a base"};
    url.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const std::size_t authority_begin = scheme_end + 3;
  const std::size_t authority_end = text.find_first_of("/?#", authority_begin);
  const std::string authority = text.substr(authority_begin, authority_end == std::string::npos
                                                                 ? std::string::npos
                                                                 : authority_end - authority_begin);
  const auto colon = authority.rfind(':');
  std::string host = authority.substr(0, colon);
  if (host.empty()) return {std::nullopt, "empty host"};
  for (const char c : host) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == '%' || c == '<' || c == '>' ||
        c == '@' || c == '\\' || c == '^' || c == '|')
      return {std::nullopt, "invalid domain character"};
    url.host += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (colon != std::string::npos) {
    const std::string port = authority.substr(colon + 1);
    if (!port.empty()) {
      int value = 0;
      for (const char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
          return {std::nullopt, "invalid port number"};
        value = value * 10 + (c - '0');
        if (value > 65535) return {std::nullopt, "invalid port number"};
      }
      url.port = value;
    }
  }
  url.path = authority_end == std::string::npos ? "/" : text.substr(authority_end);
  if (url.path.empty() || url.path[0] != '/') url.path = "/" + url.path;
  return {url, {}};
}

const WindowConfig* Config::window(const std::string& label) const {
  for (const auto& w : app.windows)
    if (w.label == label) return &w;
  return nullptr;
}

}  // namespace tv::shell
