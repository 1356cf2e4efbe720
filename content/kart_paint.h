// The paint of each built-in kart: the four colours its model's bodywork is painted in, by kart
// id. The generator paints the models with them (as cells of the shared colour texture); the game
// swaps exactly these colours for a kart paint look's own, so a painted kart shows the look's
// colours where it showed its own, and keeps its metal, tyres and driver.
#pragma once

#include <array>
#include <string_view>

namespace content {

struct KartPaint {
  std::string_view id;
  std::string_view base;    // body
  std::string_view deep;    // pods, spoiler, bumpers
  std::string_view light;   // highlights
  std::string_view accent;  // stripes, trim
};

inline constexpr std::array<KartPaint, 5> kKartPaints{{
    {"kart-oobi", "#ee4a2f", "#a8251c", "#ff8f3f", "#ffd23a"},
    {"kart-oodi", "#2f86f6", "#1b4cab", "#7cc4ff", "#f4f7ff"},
    {"kart-ooli", "#8ed83c", "#4a9a22", "#c8f27a", "#ffe45c"},
    {"kart-oopi", "#ff6fb8", "#c23c8a", "#ffb3de", "#b98cff"},
    {"kart-oozi", "#ffd21f", "#d69a00", "#fff08a", "#2b2d42"},
}};

}  // namespace content
