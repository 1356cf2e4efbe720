#include "platform/net/redirect_rule.h"

#include <cctype>

namespace platform {

namespace {

bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// "https://host[:port]" of an absolute address, or empty when it has none.
std::string_view originOf(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos || scheme == 0) return {};
  const std::size_t end = url.find_first_of("/?#\\", scheme + 3);
  const std::string_view origin = url.substr(0, end);
  if (origin.size() == scheme + 3 || origin.find('@') != std::string_view::npos) return {};
  return origin;
}

bool endsAuthority(std::string_view rest) { return rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#'; }

}  // namespace

bool staysOnOrigin(std::string_view requestUrl, std::string_view location) {
  if (location.find('\\') != std::string_view::npos) return false;
  for (char c : location)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  const std::string_view origin = originOf(requestUrl);
  if (origin.empty()) return false;
  // A reference with a scheme (letters and the like before a ':' that comes before any '/', '?'
  // or '#') is absolute; one starting with "//" names a host.
  const std::size_t colon = location.find(':');
  const std::size_t delimiter = location.find_first_of("/?#");
  const bool hasScheme = colon != std::string_view::npos && (delimiter == std::string_view::npos || colon < delimiter);
  if (!hasScheme) return !location.starts_with("//");
  if (location.size() < origin.size() || !sameText(location.substr(0, origin.size()), origin)) return false;
  return endsAuthority(location.substr(origin.size()));
}

}  // namespace platform
