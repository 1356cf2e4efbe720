// The interface font, Fredoka 600 and 700, read from the npm package scripts/setup fills, for
// benchmarks that lay out and paint text.
#pragma once

#include <filesystem>

#include "platform/overlay/text_engine.h"
#include "tests/support/package_fonts.h"

namespace bench {

inline void loadInterfaceFont(overlay::TextEngine& text) {
  const auto dir =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "content/node_modules/@fontsource/fredoka/files";
  test_support::addPackageFonts(text, dir);
}

}  // namespace bench
