// Steering assist: near the road's edge, the computer driver's steering is blended into the
// player's, more the nearer the wall, so the kart is eased off it. In the middle of the road the
// player steers alone, and the assist never touches throttle, brake or drift.
#pragma once

namespace race {

// The steer to use given the player's and the driver's, the kart's lateral offset and the
// road's half width.
float assistSteer(float player, float driver, float lateral, float halfWidth);

}  // namespace race
