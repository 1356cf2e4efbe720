// The interface font's WOFF files read from the font package (scripts/setup fills it), for the
// tests and benchmarks that lay out and paint text with the game's own font.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/font_names.h"
#include "platform/overlay/text_engine.h"

namespace test_support {

// Adds each WOFF file of the font list from `dir` to `engine`; true when every one was taken.
inline bool addPackageFonts(overlay::TextEngine& engine, const std::filesystem::path& dir) {
  bool all = true;
  for (const content::FontFile& font : content::kFontFiles) {
    if (font.woff2) continue;
    std::ifstream in(dir / std::string(font.packageName), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    all = engine.addFont(bytes, std::string(content::kFontFamily)) && all;
  }
  return all;
}

}  // namespace test_support
