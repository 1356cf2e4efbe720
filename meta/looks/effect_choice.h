// Which full-window effect runs: the one of an owned effect look, else the running season's.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "meta/looks/look.h"
#include "meta/model/season_def.h"

namespace meta {

struct EffectChoice {
  std::string kind = "none";
  Palette palette;
  bool gold = false;

  bool operator==(const EffectChoice&) const = default;
};

// From the player's effect choice `fx` ("off", "auto" or a look id): "off" gives none; an owned
// effect look of the catalogue gives its season's effect (gold when the look is deluxe), or gold
// stars for the supporter sparkle; anything else gives the running season's effect, or none
// when no season runs. `owns` is the player store's ownership test.
EffectChoice effectInForce(std::string_view fx, const std::function<bool(std::string_view id)>& owns,
                           std::span<const Look> catalogue, std::span<const SeasonDef> seasons,
                           const SeasonDef* running);

}  // namespace meta
