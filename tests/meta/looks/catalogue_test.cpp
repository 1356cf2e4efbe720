// The catalogue generated from the game's two slots and the built-in calendar: its size, order,
// names, palettes, prices and notes.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "meta/looks/catalogue.h"
#include "meta/model/builtin_calendar.h"

namespace meta {
namespace {

// Each slot gives its id, which becomes part of the look ids, then a plural heading, then the
// singular words that end a look's name, as in "Winter kart paint".
const std::vector<LookSlot> kSlots{{"kart", "Kart paint", "kart paint"}, {"trail", "Boost trails", "boost trail"}};

class CatalogueTest : public ::testing::Test {
 protected:
  std::vector<Look> items = buildCatalogue(kSlots, builtinCalendar().seasons);
  // A missing id is recorded as a failure and answered with an empty look, so the caller's checks
  // fail normally instead of following a null pointer. The fallback is static because a reference
  // to it is returned.
  const Look& at(const std::string& id) {
    const Look* look = findLook(items, id);
    EXPECT_NE(look, nullptr) << id;
    static const Look kNone;
    return look ? *look : kNone;
  }
};

// Each of the nine seasons gives 8 looks: three variants for each of two slots, plus a plain and a
// golden effect. That makes 72. Four shop designs in two slots add 8, and the supporter looks add
// 3, for 83 in all.
TEST_F(CatalogueTest, HoldsEightyThreeLooksInTableOrder) {
  ASSERT_EQ(items.size(), 83u);
  std::set<std::string> ids;
  // A set drops duplicates, so it reaches 83 only if no id occurs twice.
  for (const Look& l : items) ids.insert(l.id);
  EXPECT_EQ(ids.size(), 83u) << "ids are unique";

  const std::vector<std::string> firstSeason{"winter-kart",  "winter-kart-night",  "winter-kart-deluxe",
                                             "winter-trail", "winter-trail-night", "winter-trail-deluxe",
                                             "fx-winter",    "fx-winter-gold"};
  for (std::size_t i = 0; i < firstSeason.size(); ++i) EXPECT_EQ(items[i].id, firstSeason[i]);
  EXPECT_EQ(items[8].id, "spring-kart");
  // Index 71 is the last of the 72 seasonal looks; the shop and supporter looks start at 72.
  EXPECT_EQ(items[71].id, "fx-eidadha-gold");
  const std::vector<std::string> tail{"aurora-kart",    "aurora-trail",    "candy-kart",  "candy-trail",
                                      "midnight-kart",  "midnight-trail",  "ember-kart",  "ember-trail",
                                      "supporter-kart", "supporter-trail", "fx-supporter"};
  for (std::size_t i = 0; i < tail.size(); ++i) EXPECT_EQ(items[72 + i].id, tail[i]);
  // An unknown id gives a null pointer, so callers have to check before using the result.
  EXPECT_EQ(findLook(items, "spring-hat"), nullptr);
}

struct LookCase {
  const char* id;
  const char* slot;
  const char* name;
  const char* style;
  const char* season;
  const char* motif;
  // Empty when the look has no gem price, which differs from a price of 0. The same holds for the
  // note below, where empty differs from an empty text.
  std::optional<int> gems;
  std::optional<std::string> note;
  Palette palette;
};

// The cases cover each style at least once. The night trail shows how its palette is derived:
// winter's deep #1c2f5c becomes the base, winter's base #5b8fd6 moves to third place, and the last
// two colours stay as they were.
TEST_F(CatalogueTest, LooksCarryTheirNamesPalettesPricesAndNotes) {
  const Palette winter{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"};
  const Palette gold{"#e0a225", "#3a2606", "#fff4d6", "#ffe48a", "#fff1b8"};
  const LookCase cases[] = {
      {"winter-kart", "kart", "Winter kart paint", "season", "winter", "snowflake", 350, "Winter reward", winter},
      {"winter-trail-night",
       "trail",
       "Winter night boost trail",
       "night",
       "winter",
       "snowflake",
       350,
       "Winter reward",
       {"#1c2f5c", "#05060c", "#5b8fd6", "#9fd8ff", "#ffffff"}},
      {"halloween-kart-deluxe",
       "kart",
       "Halloween deluxe kart paint",
       "deluxe",
       "halloween",
       "pumpkin",
       {},
       {},
       {"#ff7a1a", "#1c0f2e", "#ffe9d6", "#ffe48a", "#ffb347"}},
      {"fx-newyear-gold",
       "fx",
       "Golden new year effect",
       "deluxe",
       "newyear",
       "firework",
       {},
       {},
       {"#e0a225", "#120f3a", "#f1efff", "#ffe48a", "#ff7ad9"}},
      {"fx-eid",
       "fx",
       "Eid al-Fitr effect",
       "season",
       "eid",
       "lantern",
       250,
       "Keep this season's effect all year",
       {"#1f9e6e", "#0b2a20", "#eafff5", "#f3c86b", "#fff1b8"}},
      {"candy-trail",
       "trail",
       "Candy boost trail",
       "shop",
       "",
       "heart",
       300,
       {},
       {"#ff8fc8", "#4a1f3e", "#fff0f8", "#7fd7ff", "#ffe0f2"}},
      {"midnight-kart",
       "kart",
       "Midnight kart paint",
       "shop",
       "",
       "crescent",
       400,
       {},
       {"#4a5bd6", "#0a0e26", "#e6e9ff", "#c9a8ff", "#9fb0ff"}},
      {"supporter-trail", "trail", "Supporter boost trail", "supporter", "", "star", {}, {}, gold},
      {"fx-supporter", "fx", "Supporter sparkle", "supporter", "", "star", {}, {}, gold},
  };
  for (const LookCase& c : cases) {
    // Adds the look's id to any failure below, since the comparisons do not name it themselves.
    SCOPED_TRACE(c.id);
    const Look& l = at(c.id);
    EXPECT_EQ(l.slot, c.slot);
    EXPECT_EQ(l.name, c.name);
    EXPECT_EQ(l.style, c.style);
    EXPECT_EQ(l.season, c.season);
    EXPECT_EQ(l.motif, c.motif);
    EXPECT_EQ(l.gems, c.gems);
    EXPECT_EQ(l.note, c.note);
    EXPECT_EQ(l.palette, c.palette);
  }
}

// Runs over every built-in season, so a season added to the calendar is checked without a change
// here.
TEST_F(CatalogueTest, SeasonVariantsChangeOnlyTheColoursThatShowInTheScene) {
  for (const SeasonDef& s : builtinCalendar().seasons) {
    SCOPED_TRACE(s.id);
    // The deluxe paint paints the kart like the plain paint; every deluxe trail burns gold.
    EXPECT_EQ(at(s.id + "-kart-deluxe").palette.base, at(s.id + "-kart").palette.base);
    EXPECT_EQ(at(s.id + "-trail-deluxe").palette.accent, "#ffe48a");
    // A night paint paints the kart in the season's deep colour.
    EXPECT_EQ(at(s.id + "-kart-night").palette.base, s.palette.deep);
    // The golden effect belongs to every player although it carries no price, while the plain
    // effect of the same season has to be obtained.
    EXPECT_TRUE(ownedByEveryone(at("fx-" + s.id + "-gold")));
    EXPECT_FALSE(ownedByEveryone(at("fx-" + s.id)));
  }
}

// Shows that the size follows from the input and is not fixed.
TEST(CatalogueShape, FollowsTheSlotsAndSeasonsItIsGiven) {
  const std::vector<LookSlot> one{{"hat", "Hats", "hat"}};
  // With one slot, each of nine seasons gives three variants and two effects, 45 in all. Four shop
  // looks, one supporter look and the supporter effect bring it to 51.
  EXPECT_EQ(buildCatalogue(one, builtinCalendar().seasons).size(), 9u * 5 + 4 + 1 + 1);
  const std::vector<Look> bare = buildCatalogue(kSlots, {});
  // Without seasons only the year-round looks remain: 8 from the shop, 2 supporter looks and the
  // supporter effect. The first and last ids show that their order is kept.
  ASSERT_EQ(bare.size(), 8u + 2 + 1);
  EXPECT_EQ(bare.front().id, "aurora-kart");
  EXPECT_EQ(bare.back().id, "fx-supporter");
}

}  // namespace
}  // namespace meta
