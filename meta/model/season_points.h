// Season points from play: the one entry through which the game's results reach the track.
#pragma once

#include <optional>
#include <vector>

#include "meta/model/player_store.h"
#include "meta/model/reward.h"
#include "meta/model/season_calendar.h"

namespace meta {

// Adds n points to the running season; true when that made more rewards claimable (the panel
// then shows its "reward ready" toast). Does nothing without a store, a season or n > 0.
bool awardSeasonPoints(PlayerStore* store, const std::optional<ActiveSeason>& season,
                       const std::vector<RewardTier>& track, double n);

}  // namespace meta
