/*
 * Prepares update endpoint URLs. fill_endpoint_placeholders puts the current version, target and
 * arch into the endpoint's placeholders and then normalizes the result. A normalization failure
 * quotes the offending text.
 */
#include "shell/sets/updater/endpoint_url.hpp"

#include "shell/core/percent_encoding.hpp"
#include "shell/core/url.hpp"

namespace tv::updater {
namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a value that itself contains the placeholder is
  // not expanded again.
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
  auto url = shell::normalize_url(text);
  if (!url) return std::unexpected("invalid URL `" + std::string(text) + "`: " + url.error());
  return url;
}

shell::Result<std::string> url_scheme(std::string_view text) {
  auto url = normalize_url(text);
  if (!url) return std::unexpected(url.error());
  // The normal form begins with the scheme, in lower case, and a scheme holds no ':'.
  return url->substr(0, url->find(':'));
}

shell::Result<std::string> fill_endpoint_placeholders(std::string_view endpoint,
                                                      const EndpointValues& values) {
  std::string text(endpoint);
  std::string version = encode_version(values.current_version);
  // Both spellings are replaced, the percent-escaped braces and the plain ones. Only the version
  // is escaped; target and arch go in as they are.
  replace_all(text, "%7B%7Bcurrent_version%7D%7D", version);
  replace_all(text, "%7B%7Btarget%7D%7D", values.target);
  replace_all(text, "%7B%7Barch%7D%7D", values.arch);
  replace_all(text, "{{current_version}}", version);
  replace_all(text, "{{target}}", values.target);
  replace_all(text, "{{arch}}", values.arch);
  return normalize_url(text);
}

}  // namespace tv::updater
