// The game server's answer to a sync, read strictly: a reply lacking `gems` or `inv`, or with any
// field of the wrong shape, is no answer at all, so it can never corrupt the player's record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "meta/model/player_state.h"

namespace meta {

struct SyncAnswer {
  std::int64_t gems = 0;
  std::vector<std::string> inv;
  std::optional<OrderedMap<SeasonProgress>> seasons;
  std::optional<DailyState> daily;
};

std::optional<SyncAnswer> parseSyncAnswer(const std::string& text);

}  // namespace meta
