/*
 * Parses, prints and orders Semantic Versioning versions. SemVer::parse first splits off build
 * metadata at the first '+', then the pre-release at the first '-' of what remains. It then reads
 * the three core numbers and the dot-separated identifiers, throwing UpdaterError that quotes the
 * whole input on any fault. compareVersions orders two parsed versions field by field and hands
 * identifier lists to compareIdentifierLists.
 */
#include "shell/sets/updater/semver.hpp"

#include <charconv>

#include "shell/sets/updater/updater_error.hpp"

namespace tv::updater {
namespace {

bool isDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool isIdentifier(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    bool ok =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Leading zeros are refused before conversion, so "0" is accepted but "01" is not. Only digits
// reach from_chars, so its one possible failure here is a value beyond 64 bits.
std::uint64_t parseNumber(std::string_view part, const char* what, std::string_view whole) {
  if (!isDigits(part))
    throw UpdaterError("invalid version `" + std::string(whole) + "`: the " + what +
                       " number must be digits");
  if (part.size() > 1 && part[0] == '0')
    throw UpdaterError("invalid version `" + std::string(whole) + "`: the " + what +
                       " number must not have leading zeros");
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (ec != std::errc() || end != part.data() + part.size())
    throw UpdaterError("invalid version `" + std::string(whole) + "`: the " + what +
                       " number is too large");
  return value;
}

// Identifiers are split on every '.', so "a..b" or a trailing dot yields an empty identifier,
// which throws. Leading zeros are refused only for numeric pre-release identifiers; build metadata
// such as "001" is kept.
std::vector<std::string> parseIdentifiers(std::string_view text, bool preRelease,
                                          std::string_view whole) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = text.find('.', start);
    std::string_view id =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    const char* what = preRelease ? "pre-release" : "build metadata";
    if (!isIdentifier(id))
      throw UpdaterError("invalid version `" + std::string(whole) + "`: empty or invalid " + what +
                         " identifier");
    if (preRelease && isDigits(id) && id.size() > 1 && id[0] == '0')
      throw UpdaterError("invalid version `" + std::string(whole) +
                         "`: numeric pre-release identifiers must not have leading zeros");
    ids.emplace_back(id);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return ids;
}

// Numeric identifiers compare as numbers and rank below alphanumeric ones: "9" < "10" by length,
// and "2" < "a1". Pairs that are not both numeric compare lexicographically.
std::strong_ordering compareIdentifier(const std::string& a, const std::string& b) {
  bool an = isDigits(a), bn = isDigits(b);
  if (an && bn) {
    if (a.size() != b.size()) return a.size() <=> b.size();  // no leading zeros, so length orders
    return a.compare(b) <=> 0;
  }
  if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

// When the shared prefix is equal the shorter list is lower, so ["alpha"] < ["alpha","1"], and two
// empty lists are equal.
std::strong_ordering compareIdentifierLists(const std::vector<std::string>& a,
                                            const std::vector<std::string>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (auto c = compareIdentifier(a[i], b[i]); c != 0) return c;
  return a.size() <=> b.size();
}

std::string joinDots(const std::vector<std::string>& ids) {
  std::string out;
  for (std::size_t i = 0; i < ids.size(); ++i) out += (i ? "." : "") + ids[i];
  return out;
}

}  // namespace

SemVer SemVer::parse(std::string_view text) {
  if (text.empty())
    throw UpdaterError("invalid version: empty string, expected a semantic version");
  std::string_view rest = text;
  std::string_view buildText, preText;
  bool hasBuild = false, hasPre = false;
  // Build metadata is cut off first so that a '-' inside it is not taken for the pre-release. For
  // example, "1.0.0-rc+b-1" gives pre-release "rc" and build "b-1", while further hyphens in a
  // pre-release stay, as in "alpha-1".
  if (auto plus = rest.find('+'); plus != std::string_view::npos) {
    buildText = rest.substr(plus + 1);
    rest = rest.substr(0, plus);
    hasBuild = true;
  }
  if (auto dash = rest.find('-'); dash != std::string_view::npos) {
    preText = rest.substr(dash + 1);
    rest = rest.substr(0, dash);
    hasPre = true;
  }
  SemVer v;
  auto dot1 = rest.find('.');
  auto dot2 = dot1 == std::string_view::npos ? dot1 : rest.find('.', dot1 + 1);
  if (dot1 == std::string_view::npos || dot2 == std::string_view::npos)
    throw UpdaterError("invalid version `" + std::string(text) + "`: expected major.minor.patch");
  v.major = parseNumber(rest.substr(0, dot1), "major", text);
  v.minor = parseNumber(rest.substr(dot1 + 1, dot2 - dot1 - 1), "minor", text);
  v.patch = parseNumber(rest.substr(dot2 + 1), "patch", text);
  // An empty text after '-' or '+' still parses as one empty identifier and so throws.
  if (hasPre) v.preRelease = parseIdentifiers(preText, true, text);
  if (hasBuild) v.build = parseIdentifiers(buildText, false, text);
  return v;
}

std::string SemVer::toString() const {
  std::string s = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!preRelease.empty()) s += "-" + joinDots(preRelease);
  if (!build.empty()) s += "+" + joinDots(build);
  return s;
}

std::strong_ordering compareVersions(const SemVer& a, const SemVer& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  // A version without a pre-release ranks above one with it: 1.0.0 > 1.0.0-rc.1.
  if (a.preRelease.empty() != b.preRelease.empty())
    return a.preRelease.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  if (auto c = compareIdentifierLists(a.preRelease, b.preRelease); c != 0) return c;
  // Build metadata breaks the remaining ties, with none lower than some: 1.0.0 < 1.0.0+1.
  if (a.build.empty() != b.build.empty())
    return a.build.empty() ? std::strong_ordering::less : std::strong_ordering::greater;
  return compareIdentifierLists(a.build, b.build);
}

std::string_view stripLeadingV(std::string_view text) {
  while (!text.empty() && text.front() == 'v') text.remove_prefix(1);
  return text;
}

}  // namespace tv::updater
