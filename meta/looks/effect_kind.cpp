/*
 * Holds a fixed table of effect kinds and resolves their colour names against a palette.
 * effectKind() finds a kind by name, and spriteColors() turns its colour list into colour texts.
 * The table and the fallback are function-local statics, so returned references stay valid while
 * the program runs.
 */
#include "meta/looks/effect_kind.h"

#include <array>

namespace meta {

namespace {

// Fields left out keep EffectKind's defaults: petals, for instance, gets radiusMin 6, radiusSpan 7
// and opacity 0.8.
const std::array<EffectKind, 8>& kinds() {
  static const std::array<EffectKind, 8> kKinds{{
      {.name = "snow", .motifs = {"snowflake"}, .colors = {"L", "A"}, .radiusMin = 4, .radiusSpan = 7},
      {.name = "petals", .motifs = {"blossom"}, .colors = {"L", "A"}},
      {.name = "leaves", .motifs = {"leaf"}, .colors = {"base", "accent", "#e8b030"}},
      {.name = "bats",
       .motifs = {"bat", "pumpkin"},
       .colors = {"#1a1024", "base"},
       .radiusMin = 8,
       .radiusSpan = 8,
       .sways = true,
       .sideSpeed = 60,
       .fallSpeed = 10},
      {.name = "lanterns",
       .motifs = {"lantern", "star"},
       .colors = {"L", "A"},
       .radiusMin = 9,
       .radiusSpan = 8,
       .rising = true,
       .opacity = 0.75,
       .sways = true},
      {.name = "stars", .motifs = {"star", "crescent"}, .colors = {"L", "A"}},
      {.name = "confetti", .motifs = {"confetti", "firework"}, .colors = {"accent", "glow", "base", "#7ee0a8"}},
      {.name = "sunbeams",
       .motifs = {"sun"},
       .colors = {"L", "A"},
       .radiusMin = 10,
       .radiusSpan = 14,
       .rising = true,
       .opacity = 0.22,
       .countFactor = 0.4},
  }};
  return kKinds;
}

}  // namespace

const EffectKind& effectKind(std::string_view name) {
  // Returned for names outside the table, "none" included, so a caller wanting no effect must test
  // for that first.
  static const EffectKind kOther{.name = "", .motifs = {"sun"}, .colors = {"L", "A"}};
  for (const EffectKind& k : kinds())
    if (k.name == name) return k;
  return kOther;
}

std::string drawingColor(const Palette& p, bool gold) { return gold ? kGoldAccent : p.light; }
// Gold mode uses kGoldBase here because drawingColor() already takes kGoldAccent.
std::string secondColor(const Palette& p, bool gold) { return gold ? kGoldBase : p.accent; }

// Only "L" and "A" follow the gold flag. For leaves, "base" and "accent" stay the palette's own
// even in gold mode, and "#e8b030" passes through unchanged.
std::vector<std::string> spriteColors(const EffectKind& kind, const Palette& p, bool gold) {
  std::vector<std::string> out;
  for (std::string_view c : kind.colors) {
    if (c == "L")
      out.push_back(drawingColor(p, gold));
    else if (c == "A")
      out.push_back(secondColor(p, gold));
    else if (c == "base")
      out.push_back(p.base);
    else if (c == "accent")
      out.push_back(p.accent);
    else if (c == "glow")
      out.push_back(p.glow);
    else
      out.emplace_back(c);
  }
  return out;
}

}  // namespace meta
