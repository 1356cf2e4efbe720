// A sync request as the game sends it to POST /api/sync, read from hostile text: every field is
// checked for type, form and range, and lists are capped, before anything reaches storage.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/sync_limits.h"
#include "server/account_progress.h"

namespace server {

inline constexpr std::int64_t kMaxAbsDelta = 1'000'000;
inline constexpr std::int64_t kMaxSeq = 1'000'000'000'000;
inline constexpr std::int64_t kMaxPoints = 1'000'000'000;
inline constexpr std::size_t kMaxLooks = platform::kMaxSyncLooks;
inline constexpr std::size_t kMaxSeasons = platform::kMaxSyncSeasons;
inline constexpr std::size_t kMaxTierIndices = 64;

struct SyncRequest {
  std::string game;
  std::string player;
  std::string device;
  std::int64_t delta = 0;
  std::int64_t seq = 0;
  bool join = false;
  // `jn` (1 to 32 of a-z and 0-9): a join's own token; on a plain sync, the token of the device's
  // latest join. Empty when the game sent none.
  std::string joinToken;
  // The client's inventory, season progress and daily streak (its `gems` is unused).
  AccountProgress progress;
};

// The request, or nothing with `error` saying what was wrong.
std::optional<SyncRequest> parseSyncRequest(std::string_view body, std::string& error);

}  // namespace server
