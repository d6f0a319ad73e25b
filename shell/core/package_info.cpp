/*
 * Parses version text of the form major.minor.patch with an optional -prerelease and +build,
 * prints it back, and orders versions. parse_semver cuts off the build at the first '+', then the
 * pre-release at the first '-' of what is left, and requires exactly three numbers in the rest.
 * compare_precedence orders by those numbers, then by pre-release identifiers, and never by build.
 */
#include "shell/core/package_info.hpp"

#include <cctype>
#include <vector>

namespace tv::shell {
namespace {

bool parse_number(std::string_view text, std::uint64_t& out) {
  // Empty text and leading zeros are refused: "0" passes, "01" does not.
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
  out = 0;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const std::uint64_t next = out * 10 + static_cast<std::uint64_t>(c - '0');
    // A wrap past the largest 64-bit value breaks next / 10 == out, so "18446744073709551616" is
    // refused.
    if (next / 10 != out) return false;
    out = next;
  }
  return true;
}

// Identifiers are non-empty runs of letters, digits and '-'. With numeric_rule, an all-digit
// identifier with a leading 0 is also refused, so "rc.01" fails as a pre-release but passes as a
// build.
bool valid_identifiers(std::string_view text, bool numeric_rule) {
  if (text.empty()) return false;
  std::size_t start = 0;
  while (true) {
    const auto dot = text.find('.', start);
    const auto part =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (part.empty()) return false;
    bool all_digits = true;
    for (const char c : part) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
      if (!std::isdigit(static_cast<unsigned char>(c))) all_digits = false;
    }
    if (numeric_rule && all_digits && part.size() > 1 && part[0] == '0') return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

// Empty pieces are kept: "1..2" gives three parts, the middle one empty, which parse_number then
// refuses.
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

bool is_numeric(std::string_view s) {
  for (const char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !s.empty();
}

}  // namespace

std::string SemVer::to_string() const {
  std::string text =
      std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre.empty()) text += "-" + pre;
  if (!build.empty()) text += "+" + build;
  return text;
}

std::optional<SemVer> parse_semver(std::string_view text) {
  SemVer v;
  const auto plus = text.find('+');
  if (plus != std::string_view::npos) {
    v.build = std::string(text.substr(plus + 1));
    if (!valid_identifiers(v.build, false)) return std::nullopt;
    text = text.substr(0, plus);
  }
  const auto dash = text.find('-');
  if (dash != std::string_view::npos) {
    v.pre = std::string(text.substr(dash + 1));
    if (!valid_identifiers(v.pre, true)) return std::nullopt;
    text = text.substr(0, dash);
  }
  const auto parts = split_dots(text);
  if (parts.size() != 3) return std::nullopt;
  if (!parse_number(parts[0], v.major) || !parse_number(parts[1], v.minor) ||
      !parse_number(parts[2], v.patch))
    return std::nullopt;
  return v;
}

int compare_precedence(const SemVer& a, const SemVer& b) {
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
  if (a.pre == b.pre) return 0;
  // A version without a pre-release ranks above one with it: 1.0.0 comes after 1.0.0-rc.1.
  if (a.pre.empty()) return 1;
  if (b.pre.empty()) return -1;
  const auto pa = split_dots(a.pre), pb = split_dots(b.pre);
  for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
    const bool na = is_numeric(pa[i]), nb = is_numeric(pb[i]);
    if (na && nb) {
      // Numeric identifiers compare by length first, then by text, which is numeric order when
      // neither has leading zeros: 10 comes after 9.
      if (pa[i].size() != pb[i].size()) return pa[i].size() < pb[i].size() ? -1 : 1;
      if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
    } else if (na != nb) {
      // A numeric identifier ranks below an alphanumeric one.
      return na ? -1 : 1;
    } else if (pa[i] != pb[i]) {
      return pa[i] < pb[i] ? -1 : 1;
    }
  }
  // When all shared identifiers are equal, the longer list ranks higher, so alpha comes before
  // alpha.1.
  if (pa.size() == pb.size()) return 0;
  return pa.size() < pb.size() ? -1 : 1;
}

}  // namespace tv::shell
