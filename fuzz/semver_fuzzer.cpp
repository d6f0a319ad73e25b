// The SemVer parser of package information and release manifests: it ends for every text, a
// version writes back to the text it came from, and the two orders are orders.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/core/semver.hpp"
#include "shell/sets/updater/release_manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tv::shell;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto bar = input.find('|');
  const std::string_view first = input.substr(0, bar);
  const std::string_view second = bar == std::string_view::npos ? first : input.substr(bar + 1);
  (void)tv::updater::strip_leading_v(first);

  const auto a = parse_semver(first);
  if (!a) return 0;
  if (a->to_string() != first) std::abort();
  const auto b = parse_semver(second);
  if (!b) return 0;
  const int precedence = compare_precedence(*a, *b);
  const int with_build = compare_with_build_metadata(*a, *b);
  if (precedence != -compare_precedence(*b, *a)) std::abort();
  if (with_build != -compare_with_build_metadata(*b, *a)) std::abort();
  // Build metadata only breaks ties of precedence.
  if (precedence != 0 && (precedence < 0) != (with_build < 0)) std::abort();
  if ((with_build == 0) != (*a == *b)) std::abort();
  return 0;
}
