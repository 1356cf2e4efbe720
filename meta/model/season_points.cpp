// Season points from play, and whether they made a reward ready.
#include "meta/model/season_points.h"

namespace meta {

bool awardSeasonPoints(PlayerStore* store, const std::optional<ActiveSeason>& season,
                       const std::vector<RewardTier>& track, double n) {
  if (!store || !season || !(n > 0)) return false;
  const auto before = store->claimable(season->key, track).size();
  store->addPoints(season->key, n);
  return store->claimable(season->key, track).size() > before;
}

}  // namespace meta
