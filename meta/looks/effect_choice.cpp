/*
 * Resolves the player's choice to particles and palette, falling back to the running season.
 */
#include "meta/looks/effect_choice.h"

#include "meta/looks/catalogue.h"

namespace meta {

EffectChoice effectInForce(std::string_view fx, const std::function<bool(std::string_view id)>& owns,
                           std::span<const Look> catalogue, std::span<const SeasonDef> seasons,
                           const SeasonDef* running) {
  if (fx == "off") return {};
  const Look* look = findLook(catalogue, fx);
  if (look && look->slot == kFxSlot && (ownedByEveryone(*look) || (owns && owns(look->id)))) {
    // Handled before the loop because the supporter look names no season.
    if (look->id == kSupporterFxId) return {"stars", goldPalette(), true};
    // Returns the season's own palette, leaving gold to the flag; a season not listed falls
    // through.
    for (const SeasonDef& s : seasons)
      if (s.id == look->season) return {s.particles, s.palette, look->style == "deluxe"};
  }
  if (running) return {running->particles, running->palette, false};
  return {};
}

}  // namespace meta
