/*
 * Parses a version from left to right, with parseNumber removing the digits it has read so that
 * the caller sees the separator next.
 */
#include "host/app_identity.h"

#include <charconv>

namespace host {

namespace {

bool parseNumber(std::string_view& text, int& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin == end || *begin < '0' || *begin > '9') return false;
  // No leading zeros in a semantic version's numbers.
  if (*begin == '0' && end - begin > 1 && begin[1] >= '0' && begin[1] <= '9') return false;
  // Fails on a number too large for int and otherwise stops at the first non-digit.
  auto [ptr, ec] = std::from_chars(begin, end, out);
  if (ec != std::errc()) return false;
  text.remove_prefix(static_cast<std::size_t>(ptr - begin));
  return true;
}

}  // namespace

bool parseSemVer(std::string_view text, SemVer& out) {
  if (const auto plus = text.find('+'); plus != std::string_view::npos) text = text.substr(0, plus);
  SemVer v;
  if (!parseNumber(text, v.major) || text.empty() || text[0] != '.') return false;
  text.remove_prefix(1);
  if (!parseNumber(text, v.minor) || text.empty() || text[0] != '.') return false;
  text.remove_prefix(1);
  if (!parseNumber(text, v.patch)) return false;
  if (!text.empty()) {
    if (text[0] != '-' || text.size() < 2) return false;
    // This is a view into the caller's text, which must outlive the SemVer.
    v.pre = text.substr(1);
  }
  // Assigned only on success, so a failed parse leaves out unchanged.
  out = v;
  return true;
}

}  // namespace host
