// The ten-tier reward track of a season and the seven daily gifts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "meta/looks/look.h"
#include "meta/model/reward.h"
#include "meta/model/season_calendar.h"

namespace meta {

inline constexpr std::array<int, 7> kDailyGifts = {10, 15, 20, 25, 30, 40, 60};

// Thresholds scale with the window's length; amounts are coins when the game names a coin.
std::vector<RewardTier> buildTiers(const ActiveSeason& season, const std::vector<LookSlot>& slots,
                                   const std::optional<std::string>& coinName);

}  // namespace meta
