// How far a game controller's stick and triggers drive: a radial dead zone around the stick's
// rest (so a stick resting a little off-centre in any direction steers nothing), the travel past
// it stretched back over the whole range (so steering starts from zero at the dead zone's edge
// instead of jumping), then a response curve set by the sensitivity.
#pragma once

namespace race {

struct StickTuning {
  float deadzone = 0.15f;    // 0 .. 0.4 of the stick's travel, measured as a radius
  float sensitivity = 1.0f;  // 0.5 .. 2: above 1 a part-way stick steers more, below 1 less
};

// Steer (-1 .. 1, positive right) for a stick at (x, y), each -1 .. 1.
float stickSteer(float x, float y, const StickTuning& tuning);

// A trigger's pull 0 .. 1 as a throttle or brake amount, with a small dead zone at rest.
float triggerAmount(float pull);

}  // namespace race
