// The interface font, Fredoka 600 and 700, read from the npm package scripts/setup fills, for
// benchmarks that lay out and paint text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/overlay/text_engine.h"

namespace bench {

inline void loadInterfaceFont(overlay::TextEngine& text) {
  const auto dir =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "content/node_modules/@fontsource/fredoka/files";
  for (const char* name : {"fredoka-latin-600-normal.woff", "fredoka-latin-700-normal.woff"}) {
    std::ifstream in(dir / name, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    text.addFont(bytes, "Fredoka");
  }
}

}  // namespace bench
