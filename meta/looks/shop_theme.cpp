/*
 * Holds the shop's themes in a function-local static array, built on the first call, so the
 * returned span stays valid for later use without copying.
 */
#include "meta/looks/shop_theme.h"

#include <array>

namespace meta {

std::span<const ShopTheme> shopThemes() {
  static const std::array<ShopTheme, 4> kThemes{{
      {"aurora", "Aurora", {"#3ad1b0", "#0e2a3a", "#e6fff8", "#8a7dff", "#b8fff0"}, "star", 300},
      {"candy", "Candy", {"#ff8fc8", "#4a1f3e", "#fff0f8", "#7fd7ff", "#ffe0f2"}, "heart", 300},
      {"midnight", "Midnight", {"#4a5bd6", "#0a0e26", "#e6e9ff", "#c9a8ff", "#9fb0ff"}, "crescent", 400},
      {"ember", "Ember", {"#ff5a3c", "#2a0c06", "#ffe6dc", "#ffc23c", "#ff9a6b"}, "sun", 400},
  }};
  return kThemes;
}

}  // namespace meta
