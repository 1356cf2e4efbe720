// Which effect is in force for the player's choice, and the sprite colours of each kind.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "meta/looks/catalogue.h"
#include "meta/looks/effect_choice.h"
#include "meta/looks/effect_kind.h"
#include "meta/model/builtin_calendar.h"

namespace meta {
namespace {

const std::vector<LookSlot> kSlots{{"kart", "Kart paint", "kart paint"}, {"trail", "Boost trails", "boost trail"}};

const SeasonDef& season(const std::string& id) {
  for (const SeasonDef& s : builtinCalendar().seasons)
    if (s.id == id) return s;
  throw std::runtime_error("no season " + id);
}

TEST(EffectInForce, FollowsTheChoiceOwnershipAndRunningSeason) {
  const std::vector<Look> items = buildCatalogue(kSlots, builtinCalendar().seasons);
  const std::set<std::string> inventory{"fx-autumn", "winter-kart", "fx-gone"};
  auto owns = [&](std::string_view id) { return inventory.count(std::string(id)) > 0; };
  const SeasonDef* winter = &season("winter");
  struct Case {
    const char* fx;
    const SeasonDef* running;
    EffectChoice expected;
  };
  const Case cases[] = {
      {"off", winter, {}},
      {"auto", winter, {"snow", winter->palette, false}},
      {"auto", nullptr, {}},
      {"fx-autumn", winter, {"leaves", season("autumn").palette, false}},
      {"fx-autumn-gold", winter, {"leaves", season("autumn").palette, true}},  // everyone owns it
      {"fx-halloween", winter, {"snow", winter->palette, false}},              // not owned
      {"fx-halloween", nullptr, {}},
      {"fx-supporter", nullptr, {"stars", goldPalette(), true}},
      {"winter-kart", winter, {"snow", winter->palette, false}},  // owned, but not an effect
      {"fx-gone", winter, {"snow", winter->palette, false}},      // owned, no longer in the catalogue
  };
  for (const Case& c : cases)
    EXPECT_EQ(effectInForce(c.fx, owns, items, builtinCalendar().seasons, c.running), c.expected)
        << c.fx << (c.running ? " in winter" : " out of season");
}

TEST(EffectKinds, SpriteColoursComeFromThePaletteOrGold) {
  using Colours = std::vector<std::string>;
  struct Case {
    const char* kind;
    const char* season;
    bool gold;
    Colours colours;
  };
  const Case cases[] = {
      {"snow", "winter", false, {"#e8f4ff", "#9fd8ff"}},
      {"snow", "winter", true, {"#ffe48a", "#e0a225"}},
      // Golden autumn keeps the leaf colours; only the second colour turns gold.
      {"leaves", "autumn", true, {"#e07a2e", "#c4402a", "#e8b030"}},
      {"bats", "halloween", false, {"#1a1024", "#ff7a1a"}},
      {"confetti", "newyear", false, {"#ffd166", "#ff7ad9", "#6a5cff", "#7ee0a8"}},
  };
  for (const Case& c : cases) {
    const Palette& p = season(c.season).palette;
    EXPECT_EQ(spriteColors(effectKind(c.kind), p, c.gold), c.colours) << c.kind;
  }
  EXPECT_EQ(secondColor(season("autumn").palette, true), "#e0a225");
  // The supporter sparkle: stars and crescents in gold.
  const EffectKind& stars = effectKind("stars");
  EXPECT_EQ(stars.motifs, (std::vector<std::string_view>{"star", "crescent"}));
  EXPECT_EQ(spriteColors(stars, goldPalette(), true), (Colours{"#ffe48a", "#e0a225"}));
  // An unknown kind shows suns and moves like stars.
  const EffectKind& other = effectKind("aurora");
  EXPECT_EQ(other.motifs, (std::vector<std::string_view>{"sun"}));
  EXPECT_FALSE(other.rising);
  EXPECT_DOUBLE_EQ(other.opacity, 0.8);
}

}  // namespace
}  // namespace meta
