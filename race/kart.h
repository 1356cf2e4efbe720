// One racer's driving state and race progress: the model the game steps, with no scene at all.
//
// Every simulation step the game hands each kart a ControlInput and the step length; `update`
// turns them into speed, heading, drift and boost, keeps the kart inside the circuit's walls
// and counts its laps against the track samples. The player and the computer drivers use the
// same model; only the source of the input differs. Items act on a kart through `boostFor`,
// `hit`, `shield` and `item`. What the player sees of a kart is its KartView, which follows
// this state every frame.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "race/control_input.h"
#include "race/items.h"
#include "race/sim_timer.h"
#include "world/track.h"

namespace race {

// What the player's own kart is called wherever karts are listed by name.
inline constexpr std::string_view kPlayerName = "You";

struct KartOptions {
  std::string name;
  bool ai = false;
};

class Kart {
 public:
  static constexpr float kRoadLimit = 40.0f;
  static constexpr float kOffroadLimit = 17.0f;
  static constexpr float kBoostFactor = 1.35f;
  static constexpr float kThrottleAccel = 26.0f;
  static constexpr float kBoostAccel = 60.0f;
  static constexpr float kBrakeForward = 40.0f;
  static constexpr float kBrakeReverse = 14.0f;
  static constexpr float kDragRoad = 0.35f;
  static constexpr float kDragOffroad = 1.6f;
  static constexpr float kCoastLoss = 4.0f;
  static constexpr float kReverseLimit = -10.0f;
  static constexpr float kSteerRate = 1.9f;
  static constexpr float kOffroadMargin = 1.4f;  // beyond hw + this: off road
  static constexpr float kWallMargin = 6.2f;     // beyond hw + this: the wall
  static constexpr double kSpinTime = 1.1;
  static constexpr float kHopTime = 0.18f;
  static constexpr float kBodyReach = 2.3f;  // half the length of a built-in kart

  Kart(std::string id, KartOptions options);

  Kart(const Kart&) = delete;
  Kart& operator=(const Kart&) = delete;

  void place(const world::Track& track, float along, float lateral);
  // Back on the grid: no laps, no finish, no item, no spin, shield or boost.
  void resetForRace();
  void boostFor(double seconds);
  bool hit();
  void update(double dt, ControlInput input, const world::Track& track, FrameEvents& events);
  int charge() const;

  // Identity.
  std::string id;
  std::string name;
  bool ai = false;

  // Driving state.
  glm::vec3 pos{0.0f};
  float heading = 0.0f;
  float speed = 0.0f;
  glm::vec3 vel{0.0f};
  int drifting = 0;
  int driftDir = 0;
  double driftT = 0.0;  // timers in double precision: see sim_timer.h
  double boostT = 0.0;
  float slide = 0.0f;
  float hop = 0.0f;
  bool offroad = false;
  int idx = -1;
  float lat = 0.0f;

  // Race progress.
  int laps = 0;
  float along = 0.0f;
  int lastI = 0;
  bool finished = false;
  double finishT = 0.0;
  double spinT = 0.0;
  std::optional<ItemId> item;
  double shield = 0.0;
};

}  // namespace race
