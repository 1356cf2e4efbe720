// The reward track: ten thresholds scaled to the season's length, with gems, coin amounts and the
// season's looks in two columns.
#include "meta/model/reward_track.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace meta {
namespace {

constexpr std::array<int, 10> kBaseThresholds = {10, 25, 45, 70, 100, 135, 175, 220, 270, 330};

// round(base × f) with halves up and f = max(0.25, min(1, days / 45)), in exact integers.
int threshold(int base, int days) {
  std::int64_t num = base;
  std::int64_t den = 1;
  if (days * 4 <= 45)
    den = 4;
  else if (days < 45)
    num = static_cast<std::int64_t>(base) * days, den = 45;
  const auto rounded = (2 * num + den) / (2 * den);
  return std::max<int>(1, static_cast<int>(rounded));
}

}  // namespace

std::vector<RewardTier> buildTiers(const ActiveSeason& season, const std::vector<LookSlot>& slots,
                                   const std::optional<std::string>& coinName) {
  const std::string a = slots.empty() ? std::string{} : slots[0].id;
  const std::string b = slots.size() > 1 ? slots[1].id : a;
  const std::string& s = season.id;
  auto currency = [&](int amount) { return coinName ? Reward::ofCoins(amount) : Reward::ofGems((amount + 5) / 10); };
  auto look = [](std::string id) { return Reward::ofItem(std::move(id)); };

  std::vector<RewardTier> tiers = {
      {0, Reward::ofGems(20), std::nullopt},
      {0, currency(200), look(s + "-" + a + "-deluxe")},
      {0, look(s + "-" + a), std::nullopt},
      {0, Reward::ofGems(30), Reward::ofGems(80)},
      {0, currency(400), std::nullopt},
      {0, look("fx-" + s), Reward::ofGems(100)},
      {0, Reward::ofGems(40), std::nullopt},
      {0, currency(700), look(s + "-" + b + "-deluxe")},
      {0, Reward::ofGems(60), std::nullopt},
      {0, look(slots.size() > 1 ? s + "-" + b : s + "-" + a + "-night"), look("fx-" + s + "-gold")},
  };
  for (std::size_t k = 0; k < tiers.size(); ++k) tiers[k].pts = threshold(kBaseThresholds[k], season.days);
  return tiers;
}

}  // namespace meta
