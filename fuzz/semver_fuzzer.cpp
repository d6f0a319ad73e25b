// The two SemVer parsers (package information and updater) on the same text: both end, and
// they agree on what is a version and how versions order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/core/package_info.hpp"
#include "shell/sets/updater/semver.hpp"
#include "shell/sets/updater/updater_error.hpp"

namespace {

std::optional<tv::updater::SemVer> updater_parse(std::string_view text) {
  try {
    return tv::updater::SemVer::parse(text);
  } catch (const tv::updater::UpdaterError&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto bar = input.find('|');
  const std::string_view first = input.substr(0, bar);
  const std::string_view second = bar == std::string_view::npos ? first : input.substr(bar + 1);

  const auto a = tv::shell::parse_semver(first);
  const auto ua = updater_parse(first);
  if (a.has_value() != ua.has_value()) std::abort();
  (void)tv::updater::stripLeadingV(first);
  if (!a) return 0;
  // A version writes back to the text it was read from.
  if (a->to_string() != first || ua->toString() != first) std::abort();

  const auto b = tv::shell::parse_semver(second);
  const auto ub = updater_parse(second);
  if (!b || !ub) return 0;
  // Precedence agrees; the updater only adds build metadata as the last tie-break.
  const int core = tv::shell::compare_precedence(*a, *b);
  const auto updater = tv::updater::compareVersions(*ua, *ub);
  if (core < 0 && updater >= 0) std::abort();
  if (core > 0 && updater <= 0) std::abort();
  if (tv::shell::compare_precedence(*b, *a) != -core) std::abort();
  return 0;
}
