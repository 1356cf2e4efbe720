// The computer's driver: the little state one rival needs, and the step that turns the track
// ahead, the rival's skill and its distance to the player into a ControlInput.
//
// The driver aims at a point ahead on a lane that leans into coming bends, sets a target speed
// from the bend, its skill and a rubber band to the player, drifts through sharp bends to earn
// mini-turbos, and fires its item when the situation suits it. The same driver, with an item
// action that does nothing, is the autopilot of the player's kart.
#pragma once

#include <functional>
#include <vector>

#include "race/control_input.h"
#include "race/random_source.h"
#include "world/track.h"

namespace race {

class Kart;

// Rubber-band class of a skill: low below 0.9, high above 1, middle otherwise.
enum class SkillClass { low, middle, high };
SkillClass skillClass(double skill);

// 0 on a straight up to 1 for a heading change of 1.4 rad or more between sample i and i + span.
float bendMeasure(const world::Track& track, int i, int span);

class AiDriver {
 public:
  using UseItem = std::function<void(Kart&)>;

  // A driver drifts only while within this fraction of the half width of the centre line.
  static constexpr float kDriftRoom = 0.6f;
  // ... and begins one only within this fraction of it.
  static constexpr float kDriftStartRoom = 0.3f;

  AiDriver(double skill, int index);

  // One step for `kart`: returns its input, and may fire its item through `useItem` once.
  ControlInput step(Kart& kart, const world::Track& track, float dt, const Kart& player,
                    const std::vector<Kart*>& rivals, const UseItem& useItem, RandomSource& random);

  float lane = 0.0f;
  float laneT = 0.0f;
  double skill = 0.0;
  float wobble = 0.0f;
  float itemT = 0.0f;

 private:
  void decideItem(Kart& kart, float dt, float d, const Kart& player, const std::vector<Kart*>& rivals,
                  const UseItem& useItem, RandomSource& random);
};

}  // namespace race
