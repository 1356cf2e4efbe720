// The five named colours of a season, a shop theme or a look, each "#rrggbb".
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

}  // namespace meta
