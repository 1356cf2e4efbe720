// Matching outside text against the updater's own lower-case words (a scheme, a file extension)
// whatever the case it was written in.
#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace host {

// True when `text` is `lower` in any mix of upper- and lower-case ASCII letters.
inline bool matchesIgnoringCase(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() && std::equal(lower.begin(), lower.end(), text.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace host
