#include "shell/core/origin.hpp"

namespace tv::shell {

bool is_own_address(std::string_view address) {
  if (address.substr(0, kOrigin.size()) != kOrigin) return false;
  const std::string_view rest = address.substr(kOrigin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

Origin caller_origin(const std::map<std::string, std::string>& headers) {
  if (const auto origin = headers.find("origin"); origin != headers.end()) {
    // An own-origin request may carry it too (as "tolvane://localhost"); anything else is remote,
    // "null" of sandboxed and other opaque frames included.
    return origin->second == kOrigin ? Origin{Origin::Kind::local, origin->second}
                                     : Origin{Origin::Kind::remote, origin->second};
  }
  const auto referer = headers.find("referer");
  const bool named = referer != headers.end() && is_own_address(referer->second);
  return {Origin::Kind::local, named ? referer->second : std::string(kOrigin)};
}

bool navigation_allowed(std::string_view address) {
  return is_own_address(address) || address == "about:blank" || address == "about:srcdoc";
}

}  // namespace tv::shell
