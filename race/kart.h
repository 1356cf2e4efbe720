// One racer: its driving state, its race progress and its scene nodes.
//
// Every simulation step the game hands each kart a ControlInput and the step length; `update`
// turns them into speed, heading, drift and boost, keeps the kart inside the circuit's walls,
// counts its laps against the track samples and refreshes the scene nodes (`sync`). The player
// and the computer drivers use the same model; only the source of the input differs. Items act
// on a kart through `boostFor`, `hit`, `shield` and `item`.
//
// Scene: `root` (placed and turned with the kart) holds `body` (the model and the boost flame,
// yawed by the slide and the spin-out). The spark and smoke clouds live in world coordinates
// beside `root`; the game decides which of the three nodes enter the scene.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/scene.h"
#include "race/control_input.h"
#include "race/items.h"
#include "race/random_source.h"
#include "world/model_source.h"
#include "world/track.h"

namespace race {

struct KartOptions {
  std::string name;
  bool ai = false;
};

class Kart {
 public:
  static constexpr float kModelScale = 3.2f;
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
  static constexpr float kSpinTime = 1.1f;
  static constexpr float kHopTime = 0.18f;
  static constexpr float kHopHeight = 0.6f;
  static constexpr int kSparkCount = 40;
  static constexpr int kSmokeCount = 30;
  static constexpr const char* kFlameColor = "#ffb02e";
  static constexpr std::array<const char*, 3> kSparkColors{"#7fd3ff", "#ffb02e", "#ff5fd2"};

  // Makes root/body and the spark cloud; the model is attached later by `attachModel`.
  Kart(std::string id, KartOptions options, RandomSource& random);

  Kart(const Kart&) = delete;
  Kart& operator=(const Kart&) = delete;

  // Asks the model source for a copy of models/<id>.glb and attaches it; `done` runs when the
  // copy has arrived (ok false when the model could not be loaded: the kart then drives without
  // a body). The caller keeps the kart alive until `done` has run.
  void load(world::ModelSource& models, std::function<void(bool ok)> done);

  // Takes a copy of the kart's model (as the model cache hands it out): scales it under `body`,
  // collects the wheels, gives the body its own material copies, makes smoke and flame.
  void attachModel(const gfx::NodePtr& model);
  bool loaded() const { return model != nullptr; }

  void paint(std::optional<std::string> color);
  void setTrail(std::optional<std::string> color);
  void place(const world::Track& track, float along, float lateral);
  void boostFor(float seconds);
  bool hit();
  void update(float dt, ControlInput input, const world::Track& track, FrameEvents& events);
  void sync(float dt);
  int charge() const;

  // The shared white dot with a soft radial edge that sparks and smoke are drawn with.
  static std::shared_ptr<gfx::Texture> dotTex();

  // Identity.
  std::string id;
  std::string name;
  bool ai = false;

  // Scene.
  gfx::NodePtr root;
  gfx::NodePtr body;
  gfx::NodePtr model;
  std::vector<gfx::Node*> wheels;
  std::vector<gfx::Node*> front;
  gfx::NodePtr sparks;
  std::shared_ptr<gfx::Material> sparkMat;
  std::array<float, kSparkCount> sparkLife{};
  gfx::NodePtr smoke;
  std::shared_ptr<gfx::Material> smokeMat;
  std::array<float, kSmokeCount> smokeLife{};
  gfx::NodePtr flame;
  std::vector<std::shared_ptr<gfx::Material>> bodyMats;

  // Driving state.
  glm::vec3 pos{0.0f};
  float heading = 0.0f;
  float speed = 0.0f;
  glm::vec3 vel{0.0f};
  int drifting = 0;
  int driftDir = 0;
  float driftT = 0.0f;
  float boostT = 0.0f;
  float slide = 0.0f;
  float hop = 0.0f;
  bool offroad = false;
  int idx = -1;
  float lat = 0.0f;
  float spin = 0.0f;

  // Race progress.
  int laps = 0;
  float along = 0.0f;
  int lastI = 0;
  bool finished = false;
  double finishT = 0.0;
  float spinT = 0.0f;
  std::optional<ItemId> item;
  float shield = 0.0f;

 private:
  void makeSparks();
  void makeSmokeAndFlame();
  void syncSparks(float dt, const glm::vec3& back, const glm::vec3& side);
  void syncSmoke(float dt, const glm::vec3& back, const glm::vec3& side);

  RandomSource* random_;
  double clockMs_ = 0.0;  // free-running clock for the off-road rattle
  int smokeTone_ = -1;  // colour the smoke has: -1 as made, 0 white, 1 dust
  int sparkLevel_ = 1;
};

}  // namespace race
