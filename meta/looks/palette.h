// The five named colours of a season, a shop theme or a look, each "#rrggbb", and the two
// palettes made from others: the gold of the supporter looks and the night version of a palette.
#pragma once

#include <string>

namespace meta {

struct Palette {
  std::string base;    // main colour
  std::string deep;    // dark partner, gradient end
  std::string light;   // drawing colour of motifs
  std::string accent;  // second colour of motifs; the colour a trail look gives the boost flame
  std::string glow;    // extra highlight

  bool operator==(const Palette&) const = default;
};

// The gold frame, accent and sparkle colour of deluxe and supporter looks.
inline constexpr const char* kGoldAccent = "#ffe48a";
// The gold that replaces a palette's base on golden effects.
inline constexpr const char* kGoldBase = "#e0a225";

// The gold palette of the supporter looks.
Palette goldPalette();
// The night version of p: its deep colour as the base over near-black, its base drawing the motifs.
Palette nightPalette(const Palette& p);

}  // namespace meta
