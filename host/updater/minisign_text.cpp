/*
 * Supplies the base64 and line splitting that the minisign decoders build on. The lines are views
 * into the caller's text, which must outlive them.
 */
#include "host/updater/minisign_text.h"

#include <sodium.h>

namespace host {

bool decodeBase64(std::string_view text, std::string& out) {
  // Room for the largest result: 88 characters give 69 bytes, enough for the 66 they can encode.
  out.assign(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // With an end pointer supplied, libsodium can succeed after stopping early, so the end must also
  // be compared with the end of the text.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), " \t\r\n",
                        &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return false;
  out.resize(length);
  return true;
}

std::vector<std::string_view> minisignLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace host
