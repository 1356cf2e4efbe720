// Redirect targets of any content against a request address (the input's first line): deciding
// must not crash, and a target allowed as an absolute address must begin with the request's own
// scheme and host.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/net/redirect_rule.h"

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  const std::string from = split == std::string::npos ? "https://game.test:8443/api/sync" : input.substr(0, split);
  const std::string location = split == std::string::npos ? input : input.substr(split + 1);
  if (!platform::staysOnOrigin(from, location)) return 0;
  const std::size_t scheme = location.find("://");
  if (scheme == std::string::npos || location.find_first_of("/?#") < scheme) return 0;  // relative
  const std::size_t hostEnd = from.find_first_of("/?#\\", from.find("://") + 3);
  const std::string origin = lower(from.substr(0, hostEnd));
  if (lower(location).compare(0, origin.size(), origin) != 0) __builtin_trap();
  return 0;
}
