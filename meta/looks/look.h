// One cosmetic of the catalogue, and the game slots looks belong to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "meta/looks/palette.h"

namespace meta {

// A slot the game offers looks for (the layer adds the effect slot `fx` itself).
struct LookSlot {
  std::string id;    // "kart"
  std::string name;  // heading of its group in the shop: "Kart paint"
  std::string one;   // singular used inside look names: "kart paint"
};

struct Look {
  std::string id;
  std::string slot;  // a game slot id, or "fx"
  std::string name;
  Palette palette;
  std::string motif;
  std::string style;                // season, night, deluxe, shop or supporter
  std::string season;               // season id, seasonal looks only
  std::optional<int> gems;          // shop price; absent on deluxe and supporter looks
  std::optional<std::string> note;  // shown under the name while not owned
};

// Deluxe and supporter looks belong to every player, whatever the inventory says; their
// swatches wear the gold frame.
inline bool ownedByEveryone(std::string_view style) { return style == "deluxe" || style == "supporter"; }
inline bool ownedByEveryone(const Look& look) { return ownedByEveryone(look.style); }

}  // namespace meta
