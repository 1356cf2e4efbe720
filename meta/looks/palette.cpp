/*
 * Builds palettes positionally, in the order base, deep, light, accent, glow.
 */
#include "meta/looks/palette.h"

namespace meta {

Palette goldPalette() { return {kGoldBase, "#3a2606", "#fff4d6", kGoldAccent, "#fff1b8"}; }

Palette nightPalette(const Palette& p) { return {p.deep, "#05060c", p.base, p.accent, p.glow}; }

}  // namespace meta
