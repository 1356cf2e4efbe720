/*
 * Generates the looks in a fixed order: seasons, shop themes, then supporter looks. Ids are put
 * together from a season, theme or "supporter" prefix and the slot id, and findLook() searches for
 * exactly these texts, so changing a pattern makes ids saved under the old one unfindable.
 */
#include "meta/looks/catalogue.h"

#include <cctype>

#include "meta/looks/shop_theme.h"

namespace meta {

namespace {

constexpr int kSeasonLookGems = 350;
constexpr int kSeasonFxGems = 250;

std::string lower(std::string text) {
  // The cast matters: std::tolower is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A season "spring" with a slot "car" gives "spring-car", "spring-car-night" and
// "spring-car-deluxe", then "fx-spring" and "fx-spring-gold" once per season. The deluxe and
// golden looks carry no gem price.
void addSeason(std::vector<Look>& out, std::span<const LookSlot> slots, const SeasonDef& s) {
  const std::string reward = s.name + " reward";
  for (const LookSlot& l : slots) {
    const std::string id = s.id + "-" + l.id;
    Palette deluxe = s.palette;
    deluxe.accent = kGoldAccent;
    out.push_back({id, l.id, s.name + " " + l.one, s.palette, s.motif, "season", s.id, kSeasonLookGems, reward});
    out.push_back({id + "-night", l.id, s.name + " night " + l.one, nightPalette(s.palette), s.motif, "night", s.id,
                   kSeasonLookGems, reward});
    out.push_back({id + "-deluxe", l.id, s.name + " deluxe " + l.one, deluxe, s.motif, "deluxe", s.id, {}, {}});
  }
  out.push_back({"fx-" + s.id, kFxSlot, s.name + " effect", s.palette, s.motif, "season", s.id, kSeasonFxGems,
                 "Keep this season's effect all year"});
  // The golden effect changes both base and accent, whereas deluxe paint changes only the accent.
  Palette golden = s.palette;
  golden.base = kGoldBase;
  golden.accent = kGoldAccent;
  out.push_back({"fx-" + s.id + "-gold",
                 kFxSlot,
                 "Golden " + lower(s.name) + " effect",
                 golden,
                 s.motif,
                 "deluxe",
                 s.id,
                 {},
                 {}});
}

}  // namespace

std::vector<Look> buildCatalogue(std::span<const LookSlot> slots, std::span<const SeasonDef> seasons) {
  std::vector<Look> out;
  // Three looks per slot and two effects for each season, one look per theme and slot, and the
  // supporter looks with their effect. Two slots and four seasons make 4 * 8 = 32 season looks.
  out.reserve(seasons.size() * (slots.size() * 3 + 2) + shopThemes().size() * slots.size() + slots.size() + 1);
  for (const SeasonDef& s : seasons) addSeason(out, slots, s);
  for (const ShopTheme& t : shopThemes())
    for (const LookSlot& l : slots)
      out.push_back({std::string(t.id) + "-" + l.id,
                     l.id,
                     std::string(t.name) + " " + l.one,
                     t.palette,
                     t.motif,
                     "shop",
                     {},
                     t.gems,
                     {}});
  for (const LookSlot& l : slots)
    out.push_back({"supporter-" + l.id, l.id, "Supporter " + l.one, goldPalette(), "star", "supporter", {}, {}, {}});
  out.push_back({kSupporterFxId, kFxSlot, "Supporter sparkle", goldPalette(), "star", "supporter", {}, {}, {}});
  return out;
}

// The result points into the caller's catalogue and is valid only as long as its storage; with
// duplicate ids the first one wins.
const Look* findLook(std::span<const Look> catalogue, std::string_view id) {
  for (const Look& look : catalogue)
    if (look.id == id) return &look;
  return nullptr;
}

}  // namespace meta
