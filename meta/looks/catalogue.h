// The catalogue of looks. It is never stored: it is generated from the game's slots and the
// seasons of the calendar in force (eight looks per season with two slots: paint, night paint and
// deluxe paint for each slot, then the season's effect and its golden version), followed by the
// shop themes for each slot and the gold supporter looks.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "meta/looks/look.h"
#include "meta/model/season_def.h"

namespace meta {

// The effect slot the layer adds to the game's own slots.
inline constexpr const char* kFxSlot = "fx";
// The supporter effect every player owns.
inline constexpr const char* kSupporterFxId = "fx-supporter";

std::vector<Look> buildCatalogue(std::span<const LookSlot> slots, std::span<const SeasonDef> seasons);

// The look with that id, or nullptr.
const Look* findLook(std::span<const Look> catalogue, std::string_view id);

}  // namespace meta
