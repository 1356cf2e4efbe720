// The interface font's files, Fredoka 600 and 700 in WOFF and WOFF2: the name each has in the
// font package (scripts/setup fills content/node_modules) and the name it ships under, below
// assets/ in the content table. The generator copies them, the game loads the WOFF ones (its text
// engine reads WOFF, not WOFF2), the game's page names them all, and the tests check them; this
// is the one list.
#pragma once

#include <array>
#include <string_view>

namespace content {

// The family the interface's text asks for.
inline constexpr std::string_view kFontFamily = "Fredoka";

struct FontFile {
  std::string_view tableName;    // under assets/
  std::string_view packageName;  // in the font package's files/ folder
  int weight;
  bool woff2;  // else WOFF
};

inline constexpr std::array<FontFile, 4> kFontFiles{{
    {"fredoka-latin-600-normal-C4zohCW5.woff2", "fredoka-latin-600-normal.woff2", 600, true},
    {"fredoka-latin-600-normal-CcrEjrB4.woff", "fredoka-latin-600-normal.woff", 600, false},
    {"fredoka-latin-700-normal-BOIZVyIN.woff2", "fredoka-latin-700-normal.woff2", 700, true},
    {"fredoka-latin-700-normal-C8FeHd3X.woff", "fredoka-latin-700-normal.woff", 700, false},
}};

}  // namespace content
