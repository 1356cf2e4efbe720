// JSON text from outside the program (a download, a request body, a stored record) parsed with
// limits: the size and the nesting depth are checked before the parser sees the text, so no input
// can make it recurse deeply or allocate without bound, and nothing throws.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Is the nesting of `text` at most `maxDepth` deep? Brackets inside strings do not count.
inline bool nestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// The parsed value (object members in the order written), or nullopt when the text is longer
// than `maxBytes`, nested deeper than `maxDepth` or not JSON.
inline std::optional<nlohmann::ordered_json> parseBoundedJson(std::string_view text, std::size_t maxBytes = 1 << 20,
                                                              int maxDepth = 32) {
  if (text.size() > maxBytes || !nestingWithin(text, maxDepth)) return std::nullopt;
  auto value = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace platform
