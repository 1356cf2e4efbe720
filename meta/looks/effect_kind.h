// The kinds of full-window effect: which motifs their sprites show and in which colours, how big
// the particles are, which way they travel, how opaque they are and whether they spin or sway.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "meta/looks/palette.h"

namespace meta {

struct EffectKind {
  std::string_view name;
  std::vector<std::string_view> motifs;
  // Colour names: "L" and "A" (drawing and second colour, gold in gold mode), "base", "accent",
  // "glow" (the palette's own), or colour text.
  std::vector<std::string_view> colors;
  double radiusMin = 6, radiusSpan = 7;  // r = radiusMin + radiusSpan * u
  bool rising = false;                   // enters from the bottom and moves up
  double opacity = 0.8;
  bool sways = false;      // tilts back and forth instead of spinning
  double sideSpeed = 18;   // vx spread, px/s
  double fallSpeed = 0;    // a fixed vy when not 0; else 18 + 30u
  double countFactor = 1;  // share of the full particle count
};

// The kind with that name; any other name (but "none") moves like `stars` and shows suns.
const EffectKind& effectKind(std::string_view name);

// The drawing colour L and second colour A: the palette's light and accent, or gold.
std::string drawingColor(const Palette& p, bool gold);
std::string secondColor(const Palette& p, bool gold);

// The sprite colours of a kind in order, resolved against the palette.
std::vector<std::string> spriteColors(const EffectKind& kind, const Palette& p, bool gold);

}  // namespace meta
