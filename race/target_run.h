// A time trial driven by the computer: the game's own driver at a given skill takes the player's
// grid slot on an empty circuit and drives its laps in steps of 1/60 s, recorded as the player's
// run would be. The target ghosts are such runs at Hard skill (made by race/tools, checked in).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "race/ghost.h"
#include "world/track.h"

namespace race {

inline constexpr double kTargetSkill = 1.04;  // Hard
inline constexpr std::uint64_t kTargetSeed = 2027;

// The recorded run, or nothing when the driver did not finish in the longest run kept.
std::optional<Ghost> driveRecordedRun(const world::Track& track, const std::string& kartId, double skill, int laps,
                                      std::uint64_t seed);

}  // namespace race
