// The shop's own looks, one per theme and game slot: a fixed palette, motif and gem price that
// do not depend on the season calendar.
#pragma once

#include <span>

#include "meta/looks/palette.h"

namespace meta {

struct ShopTheme {
  const char* id;
  const char* name;
  Palette palette;
  const char* motif;
  int gems;
};

// The four themes in shop order.
std::span<const ShopTheme> shopThemes();

}  // namespace meta
