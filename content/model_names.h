// Every built-in model, by the name of its file under models/ (without ".glb"): the five karts
// first, in the kart table's order, then the scenery props. The generator writes these files,
// the host warms its model cache with them, and the tests check them; this is the one list.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace content {

inline constexpr std::array<std::string_view, 24> kModelNames{
    "kart-oobi",      "kart-oodi",  "kart-ooli",    "kart-oopi",         "kart-oozi",      "bannerTowerGreen",
    "bannerTowerRed", "barrierRed", "barrierWhite", "billboard",         "fenceStraight",  "flagCheckers",
    "flagGreen",      "flagRed",    "grandStand",   "grandStandCovered", "lightPostLarge", "overheadLights",
    "pitsGarage",     "pylon",      "tent",         "tentLong",          "treeLarge",      "treeSmall",
};

inline constexpr std::size_t kKartModelCount = 5;

// The kart models' names, which are also the kart ids.
inline constexpr std::span<const std::string_view> kartModelNames() {
  return std::span<const std::string_view>(kModelNames).first(kKartModelCount);
}

}  // namespace content
