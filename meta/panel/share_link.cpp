/*
 * Builds link strings by plain concatenation; only the message passed to sharePageAddress is
 * percent-encoded, so base addresses and game ids must arrive already fit for a URL.
 */
#include "meta/panel/share_link.h"

namespace meta {

std::string encodeUriComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Unsigned keeps bytes above 127 from going negative, so both nibbles index kHex: 0xE9 becomes
    // %E9.
    const auto c = static_cast<unsigned char>(ch);
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string gamePageLink(std::string_view serverBase, std::string_view game) {
  return std::string(serverBase) + "/" + std::string(game) + "/";
}

std::string sharePageAddress(std::string_view sharePage, std::string_view message) {
  // A page that already has a query takes the message as a further key.
  const char joiner = sharePage.find('?') == std::string_view::npos ? '?' : '&';
  return std::string(sharePage) + joiner + "text=" + encodeUriComponent(message);
}

}  // namespace meta
