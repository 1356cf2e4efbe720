// How much of the driver's steering the assist blends in, by the distance to the wall.
#include "race/steering_assist.h"

#include <algorithm>
#include <cmath>

namespace race {

namespace {

constexpr float kFreeFraction = 0.55f;  // of the half width, from the middle: the player's alone
constexpr float kMostBlend = 0.6f;      // at the edge and beyond: at most this much of the driver

}  // namespace

float assistSteer(float player, float driver, float lateral, float halfWidth) {
  if (!(halfWidth > 0.0f) || !std::isfinite(lateral)) return player;
  const float out = std::fabs(lateral) / halfWidth;
  const float w = kMostBlend * std::clamp((out - kFreeFraction) / (1.0f - kFreeFraction), 0.0f, 1.0f);
  return std::clamp(player + w * (driver - player), -1.0f, 1.0f);
}

}  // namespace race
