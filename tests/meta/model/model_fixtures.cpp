/*
 * Turns day keys into times at local noon and serves a small fixed set of looks by id. The looks
 * are built on first use and kept for the whole run. The lookup hands out pointers into that one
 * list, so it must stay unchanged.
 */
#include "model_fixtures.h"

#include "meta/model/day_key.h"

namespace meta::test {

// Set the TimeZone first; a day without a noon makes value() throw.
std::int64_t noon(const std::string& day) { return localNoon(day).value(); }

const std::vector<Look>& sampleLooks() {
  static const std::vector<Look> looks = [] {
    auto look = [](std::string id, std::string slot, std::string style, std::optional<int> gems) {
      Look l;
      l.id = std::move(id);
      l.slot = std::move(slot);
      l.name = l.id;
      l.style = std::move(style);
      l.gems = gems;
      return l;
    };
    return std::vector<Look>{
        look("winter-kart", "kart", "season", 350),
        look("winter-trail", "trail", "season", 350),
        look("winter-kart-deluxe", "kart", "deluxe", std::nullopt),
        look("fx-winter", "fx", "season", 250),
        look("fx-winter-gold", "fx", "deluxe", std::nullopt),
        look("candy-kart", "kart", "shop", 300),
        look("supporter-kart", "kart", "supporter", std::nullopt),
    };
  }();
  return looks;
}

LookLookup sampleCatalogue() {
  return [](std::string_view id) -> const Look* {
    for (const auto& look : sampleLooks())
      if (look.id == id) return &look;
    return nullptr;
  };
}

}  // namespace meta::test
