// Time-trial medals: bronze, silver and gold, where gold is the time of the circuit's target
// ghost, and platinum a little under it. Medal times are whole hundredths, as the clock shows
// them, and a run earns a medal when its time as shown is at or under the medal's.
#pragma once

#include <array>
#include <optional>

namespace race {

enum class Medal { none, bronze, silver, gold, platinum };

inline constexpr double kPlatinumFactor = 0.97;
inline constexpr double kSilverFactor = 1.08;
inline constexpr double kBronzeFactor = 1.2;

struct MedalTimes {
  double bronze = 0.0, silver = 0.0, gold = 0.0, platinum = 0.0;

  static MedalTimes fromGold(double gold);
  // The time of a medal (bronze to platinum); 0 for none.
  double of(Medal medal) const;
  // The best medal a run of `time` earns; none without a time.
  Medal reached(std::optional<double> time) const;
};

// The next medal to chase after `medal`, or none after platinum.
Medal nextMedal(Medal medal);
const char* medalName(Medal medal);  // "Bronze", ..., "" for none
const char* medalIcon(Medal medal);  // the emoji shown for the medal, "" for none

}  // namespace race
