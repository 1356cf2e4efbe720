// What a kart is stepped with, and what the player's kart reports back from one frame.
//
// ControlInput is built afresh for every kart in every simulation step: the player's from the
// keys, a game controller or the touch pad, a rival's from its computer driver. FrameEvents collects what the
// player's kart did in one frame so the frame step can answer it with sounds.
#pragma once

#include <optional>

namespace race {

struct ControlInput {
  float throttle = 0.0f;  // 0 .. 1: 0 or 1 from keys, in proportion from a trigger
  float brake = 0.0f;     // 0 .. 1 from the player, 0 or 0.6 from a computer driver
  float steer = 0.0f;     // -1 .. 1, positive turns right
  bool drift = false;     // held
};

// Fields that replace the player's computed input, for the debug console and scripted tests.
struct InputOverride {
  std::optional<float> throttle;
  std::optional<float> brake;
  std::optional<float> steer;
  std::optional<bool> drift;

  bool empty() const { return !throttle && !brake && !steer && !drift; }
  void applyTo(ControlInput& input) const {
    if (throttle) input.throttle = *throttle;
    if (brake) input.brake = *brake;
    if (steer) input.steer = *steer;
    if (drift) input.drift = *drift;
  }
};

// An absent field means the event did not happen in this frame.
struct FrameEvents {
  std::optional<int> boost;   // mini-turbo released: charge level 1, 2 or 3
  std::optional<float> wall;  // pushed back from the wall: speed into it (m/s)
  bool drift = false;         // a drift began
};

}  // namespace race
