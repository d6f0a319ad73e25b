// The opener's checks of an address or path from the page: one address only, then the scope's
// glob patterns. The input is a pattern, a NUL, then the address or path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/core/json.hpp"
#include "shell/sets/opener/url_scope.hpp"

namespace {

using tv::shell::Json;
using tv::shell::Scope;

// The application's own scope: the address kinds of allow-default-urls.
const Scope& default_urls() {
  static const Scope scope{{Json{{"url", "mailto:*"}}, Json{{"url", "tel:*"}},
                            Json{{"url", "http://*"}}, Json{{"url", "https://*"}}},
                           {}};
  return scope;
}

bool starts_with_any(std::string_view text) {
  for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"})
    if (text.starts_with(prefix)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto nul = input.find('\0');
  const std::string_view pattern = nul == std::string_view::npos ? "" : input.substr(0, nul);
  const std::string_view subject = nul == std::string_view::npos ? input : input.substr(nul + 1);

  const bool single = tv::sets::is_single_address(subject);
  if (single) {
    for (const char c : subject)
      if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) std::abort();
  }
  if (tv::sets::scope_admits_url(default_urls(), subject) && !starts_with_any(subject))
    std::abort();

  const std::string own(pattern);
  const Scope page_pattern{{Json{{"url", own}}, Json{{"path", own}}}, {}};
  const bool url = tv::sets::scope_admits_url(page_pattern, subject);
  const bool path = tv::sets::scope_admits_path(page_pattern, subject);
  if (url != path) std::abort();
  // A deny entry of the same pattern always wins.
  const Scope denied{page_pattern.allow, page_pattern.allow};
  if (tv::sets::scope_admits_url(denied, subject) || tv::sets::scope_admits_path(denied, subject))
    std::abort();
  return 0;
}
