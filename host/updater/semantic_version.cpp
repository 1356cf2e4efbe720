/*
 * Reads semantic versions strictly, writes them back as text and puts them in a total order.
 * Parsing cuts from the right, first build metadata, then the pre-release list, then the three
 * core numbers, and a fault in any part rejects the whole text. Comparison goes the other way,
 * from the major number to the build metadata, and stops at the first difference. Both lists share
 * the same identifier rules.
 */
#include "host/updater/semantic_version.h"

#include <algorithm>
#include <charconv>

namespace host {

namespace {

bool isDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isIdentifierChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// A core number: digits, no leading zero, fits 64 bits.
bool parseCoreNumber(std::string_view s, std::uint64_t& out) {
  if (!isDigits(s) || (s.size() > 1 && s[0] == '0')) return false;
  // from_chars reports a value beyond 64 bits as an error instead of wrapping, so such a version
  // is rejected.
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

// Dot-separated identifiers; pre-release numbers may not carry leading zeros, build ones may.
bool parseIdentifiers(std::string_view s, bool preRelease, std::vector<std::string>& out) {
  while (true) {
    const auto dot = s.find('.');
    const std::string_view part = s.substr(0, dot);
    // An empty part fails, which rules out a bare "1.0.0-", a doubled dot and a trailing dot.
    if (part.empty() || !std::all_of(part.begin(), part.end(), isIdentifierChar)) return false;
    if (preRelease && isDigits(part) && part.size() > 1 && part[0] == '0') return false;
    out.emplace_back(part);
    if (dot == std::string_view::npos) return true;
    s.remove_prefix(dot + 1);
  }
}

// Numbers of any length compared by value, then (for build metadata with leading zeros) as text.
std::strong_ordering compareNumeric(std::string_view a, std::string_view b) {
  // Leading zeros are stripped so that length decides first: "10" beats "9" with two digits to
  // one. An all-zero text finds no other digit, and the min turns npos into its size, leaving an
  // empty string. "007" and "7" tie by value, and the final text comparison puts "007" lower.
  const auto ta = a.substr(std::min(a.find_first_not_of('0'), a.size()));
  const auto tb = b.substr(std::min(b.find_first_not_of('0'), b.size()));
  if (ta.size() != tb.size()) return ta.size() <=> tb.size();
  if (const auto c = ta.compare(tb); c != 0) return c <=> 0;
  return a.compare(b) <=> 0;
}

std::strong_ordering compareIdentifier(std::string_view a, std::string_view b) {
  const bool na = isDigits(a), nb = isDigits(b);
  if (na && nb) return compareNumeric(a, b);
  // A numeric identifier sorts below one with letters or hyphens, so "1.0.0-1" comes before
  // "1.0.0-alpha".
  if (na != nb) return na ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

std::strong_ordering compareLists(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (const auto c = compareIdentifier(a[i], b[i]); std::is_neq(c)) return c;
  // When one list is the start of the other, the shorter is lower: "alpha" comes before "alpha.1".
  return a.size() <=> b.size();
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += '.';
    out += p;
  }
  return out;
}

}  // namespace

std::optional<SemanticVersion> SemanticVersion::parse(std::string_view text) {
  SemanticVersion v;
  // The plus is cut off before the dash is looked for, because build metadata may contain hyphens.
  // In "1.2.3+a-b" the dash belongs to the build part and must not start a pre-release. Later
  // hyphens stay inside the pre-release, so "1.0.0-a-b" has the single identifier "a-b".
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    if (!parseIdentifiers(text.substr(plus + 1), false, v.build)) return std::nullopt;
    text = text.substr(0, plus);
  }
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    if (!parseIdentifiers(text.substr(dash + 1), true, v.pre)) return std::nullopt;
    text = text.substr(0, dash);
  }
  const auto dot1 = text.find('.');
  const auto dot2 = dot1 == std::string_view::npos ? dot1 : text.find('.', dot1 + 1);
  if (dot2 == std::string_view::npos) return std::nullopt;
  if (!parseCoreNumber(text.substr(0, dot1), v.major) ||
      !parseCoreNumber(text.substr(dot1 + 1, dot2 - dot1 - 1), v.minor) ||
      !parseCoreNumber(text.substr(dot2 + 1), v.patch))
    return std::nullopt;
  return v;
}

std::string SemanticVersion::toString() const {
  std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre.empty()) out += "-" + joined(pre);
  if (!build.empty()) out += "+" + joined(build);
  return out;
}

std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b) {
  if (a.major != b.major) return a.major <=> b.major;
  if (a.minor != b.minor) return a.minor <=> b.minor;
  if (a.patch != b.patch) return a.patch <=> b.patch;
  // A pre-release sorts below the release it leads to.
  if (a.pre.empty() != b.pre.empty()) return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  if (const auto c = compareLists(a.pre, b.pre); std::is_neq(c)) return c;
  // An empty build list sorts below any other, and "1.0.0+1" below "1.0.0+1.1". Equality is
  // defined through this operator, so versions that differ only in build metadata are unequal.
  return compareLists(a.build, b.build);
}

// parse rejects a leading "v", since "v1" is not a core number, so text written that way has to
// pass through here first.
std::string_view withoutLeadingV(std::string_view text) {
  while (!text.empty() && text.front() == 'v') text.remove_prefix(1);
  return text;
}

}  // namespace host
