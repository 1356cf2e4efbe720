// Limits that the game and its server must agree on, so that nothing the server stores is
// something the game then refuses to read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Looks in one account's inventory: the most the server keeps and the most the game accepts.
inline constexpr std::size_t kMaxSyncLooks = 1000;
// Season records in one account: the most the server keeps and the most the game's record holds.
inline constexpr std::size_t kMaxSyncSeasons = 500;
// The largest gem balance either side holds (2^53 - 1, exact in a JSON number everywhere).
inline constexpr std::int64_t kMaxSyncAmount = 9'007'199'254'740'991;

}  // namespace platform
