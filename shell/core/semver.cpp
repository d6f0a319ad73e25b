/*
 * Parses semantic-version text in three steps. It cuts off build metadata after the first '+',
 * then a pre-release after the first '-' of what is left, then reads exactly three dot-separated
 * numbers, checking each part with the same digit and identifier tests. The comparisons split the
 * stored pre-release and build text back into identifiers and order them one by one, numbers
 * before letters and the shorter list first on an equal prefix.
 */
#include "shell/core/semver.hpp"

#include <charconv>
#include <vector>

namespace tv::shell {
namespace {

bool is_digits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool is_identifier(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s) {
    const bool ok =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Every dot starts a new part, so empty text gives one empty part and "1..2" gives "1", "" and
// "2"; callers reject the empty parts through their own checks.
std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto dot = text.find('.', start);
    parts.push_back(
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

std::string invalid(std::string_view whole, std::string_view reason) {
  std::string text = "invalid version `";
  text.append(whole).append("`: ").append(reason);
  return text;
}

Result<std::uint64_t> parse_number(std::string_view part, std::string_view what,
                                   std::string_view whole) {
  const std::string name(what);
  if (!is_digits(part)) return unexpected(invalid(whole, "the " + name + " number must be digits"));
  // "0" alone is allowed, "01" is not.
  if (part.size() > 1 && part[0] == '0')
    return unexpected(invalid(whole, "the " + name + " number must not have leading zeros"));
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  // The text is all digits by now, so the only failure left is a value past 18446744073709551615,
  // which from_chars reports as out of range.
  if (ec != std::errc() || end != part.data() + part.size())
    return unexpected(invalid(whole, "the " + name + " number is too large"));
  return value;
}

Result<std::string> parse_identifiers(std::string_view text, bool pre_release,
                                      std::string_view whole) {
  for (const auto id : split_dots(text)) {
    if (!is_identifier(id))
      return unexpected(invalid(whole, std::string("empty or invalid ") +
                                           (pre_release ? "pre-release" : "build metadata") +
                                           " identifier"));
    // Only pre-release identifiers forbid leading zeros: "rc.01" fails while build metadata "b.01"
    // passes.
    if (pre_release && is_digits(id) && id.size() > 1 && id[0] == '0')
      return unexpected(
          invalid(whole, "numeric pre-release identifiers must not have leading zeros"));
  }
  return std::string(text);
}

int compare_identifier(std::string_view a, std::string_view b) {
  const bool a_numeric = is_digits(a), b_numeric = is_digits(b);
  if (a_numeric && b_numeric && a.size() != b.size())  // no leading zeros, so length orders
    return a.size() < b.size() ? -1 : 1;
  // A numeric identifier ranks below an alphanumeric one, so "1" < "alpha".
  if (a_numeric != b_numeric) return a_numeric ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int compare_identifier_lists(std::string_view a, std::string_view b) {
  const auto pa = split_dots(a), pb = split_dots(b);
  for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i)
    if (const int c = compare_identifier(pa[i], pb[i]); c != 0) return c;
  if (pa.size() == pb.size()) return 0;
  // On an equal prefix the longer list ranks higher: "alpha" < "alpha.1".
  return pa.size() < pb.size() ? -1 : 1;
}

int compare_number(std::uint64_t a, std::uint64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

std::string SemVer::to_string() const {
  std::string text =
      std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  // Pre and build are stored without their '-' and '+' signs, which are put back here.
  if (!pre.empty()) text += "-" + pre;
  if (!build.empty()) text += "+" + build;
  return text;
}

Result<SemVer> parse_semver(std::string_view text) {
  if (text.empty())
    return unexpected(std::string("invalid version: empty string, expected a semantic version"));
  std::string_view rest = text;
  SemVer v;
  // '+' is cut first, so a '-' inside build metadata stays there: "1.2.3-rc.1+b-7" gives build
  // "b-7", then pre "rc.1", then "1.2.3".
  if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
    auto build = parse_identifiers(rest.substr(plus + 1), false, text);
    if (!build) return unexpected(build.error());
    v.build = std::move(*build);
    rest = rest.substr(0, plus);
  }
  if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
    auto pre = parse_identifiers(rest.substr(dash + 1), true, text);
    if (!pre) return unexpected(pre.error());
    v.pre = std::move(*pre);
    rest = rest.substr(0, dash);
  }
  const auto parts = split_dots(rest);
  if (parts.size() != 3) return unexpected(invalid(text, "expected major.minor.patch"));
  const char* names[] = {"major", "minor", "patch"};
  std::uint64_t* fields[] = {&v.major, &v.minor, &v.patch};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto number = parse_number(parts[i], names[i], text);
    if (!number) return unexpected(number.error());
    *fields[i] = *number;
  }
  return v;
}

int compare_precedence(const SemVer& a, const SemVer& b) {
  if (const int c = compare_number(a.major, b.major); c != 0) return c;
  if (const int c = compare_number(a.minor, b.minor); c != 0) return c;
  if (const int c = compare_number(a.patch, b.patch); c != 0) return c;
  // A release ranks above its pre-releases: 1.0.0-rc.1 < 1.0.0.
  if (a.pre.empty() != b.pre.empty()) return a.pre.empty() ? 1 : -1;
  if (a.pre.empty()) return 0;
  return compare_identifier_lists(a.pre, b.pre);
}

int compare_with_build_metadata(const SemVer& a, const SemVer& b) {
  if (const int c = compare_precedence(a, b); c != 0) return c;
  // Here the order is reversed from pre-release: no build metadata ranks below some, so 1.0.0 <
  // 1.0.0+b.
  if (a.build.empty() != b.build.empty()) return a.build.empty() ? -1 : 1;
  if (a.build.empty()) return 0;
  return compare_identifier_lists(a.build, b.build);
}

}  // namespace tv::shell
