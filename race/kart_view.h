// What the player sees of one kart: the model, the boost flame, the spark and smoke clouds. It
// follows a Kart's driving state once per displayed frame and never changes it.
//
// Scene: `root` (placed and turned with the kart) holds `body` (the model and the boost flame,
// yawed by the slide and the spin-out). The spark and smoke clouds live in world coordinates
// beside `root`; `addTo` and `removeFrom` put all three into a scene or take them out. `paint`
// and `setTrail` tint the body and the flame (the equipped kart paint and boost trail looks).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/scene.h"
#include "race/game_hooks.h"
#include "race/kart.h"
#include "race/random_source.h"
#include "world/model_source.h"

namespace race {

class KartView {
 public:
  static constexpr float kModelScale = 3.2f;
  static constexpr float kHopHeight = 0.6f;
  static constexpr int kSparkCount = 40;
  static constexpr int kSmokeCount = 30;
  static constexpr const char* kFlameColor = "#ffb02e";
  static constexpr const char* kShieldColor = "#7fd3ff";
  static constexpr float kShieldRadius = 3.2f;
  static constexpr float kInTheWayOpacity = 0.3f;
  static constexpr std::array<const char*, 3> kSparkColors{"#7fd3ff", "#ffb02e", "#ff5fd2"};

  // Makes root/body and the spark cloud; the model is attached later by `attachModel`. The
  // kart must outlive the view.
  KartView(const Kart& kart, RandomSource& random);

  KartView(const KartView&) = delete;
  KartView& operator=(const KartView&) = delete;

  // Asks the model source for a copy of models/<id>.glb and attaches it; `done` runs when the
  // copy has arrived (ok false when the model could not be loaded: the kart then drives without
  // a body). The caller keeps the view alive until `done` has run.
  void load(world::ModelSource& models, std::function<void(bool ok)> done);

  // Takes a copy of the kart's model (as the model cache hands it out): scales it under `body`,
  // collects the wheels, gives the body its own material copies, makes smoke and flame.
  void attachModel(const gfx::NodePtr& model);
  bool loaded() const { return model != nullptr; }

  // The kart's own paint: the colours its model's bodywork is painted in. Known, a look repaints
  // exactly those colours; unknown (a model of no built-in kart), a look tints the body.
  void setOwnPaint(LookPalette own) { ownPaint_ = std::move(own); }
  // A kart paint look: where the model shows its own base, deep, light and accent, it shows the
  // look's; none gives the kart its own colours back.
  void paintLook(std::optional<LookPalette> look);
  // One colour for the body (the own base's place), the kart's other colours kept.
  void paint(std::optional<std::string> color);
  void setTrail(std::optional<std::string> color);
  // The flame's colour for a boost trail look: its base, or its light where the base is too dark
  // to show in a flame that adds its light to the picture (a night look's base).
  static std::string trailColour(const LookPalette& look);

  // Draws the kart see-through below 1 (a kart in the way of the camera), solid at 1. The first
  // fade gives the wheels and the driver materials of their own, so no other copy of the model
  // fades with it.
  void setOpacity(float opacity);
  float opacity() const { return opacity_; }

  // Places the nodes from the kart's state and steps the particles by `dt` seconds.
  void follow(float dt);

  // The smoke enters only with `withSmoke` (the player's kart).
  void addTo(gfx::Node& parent, bool withSmoke) const;
  void removeFrom(gfx::Node& parent) const;

  const Kart& kart() const { return kart_; }

  // The shared white dot with a soft radial edge that sparks and smoke are drawn with.
  static std::shared_ptr<gfx::Texture> dotTex();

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
  // A see-through bubble round the kart, shown exactly while its shield holds.
  gfx::NodePtr shieldBubble;
  std::vector<std::shared_ptr<gfx::Material>> bodyMats;

 private:
  void tint(const std::optional<std::string>& color);
  void makeSparks();
  void makeShield();
  void makeSmokeAndFlame();
  void followSparks(float dt, const glm::vec3& back, const glm::vec3& side);
  void followSmoke(float dt, const glm::vec3& back, const glm::vec3& side);

  const Kart& kart_;
  RandomSource* random_;
  double clockMs_ = 0.0;  // free-running clock for the off-road rattle
  float spin_ = 0.0f;     // wheel roll angle
  int smokeTone_ = -1;    // colour the smoke has: -1 as made, 0 white, 1 dust
  int sparkLevel_ = 1;
  std::optional<LookPalette> ownPaint_;
  float opacity_ = 1.0f;
  bool ownMaterials_ = false;
  std::vector<std::shared_ptr<gfx::Texture>> bodyMaps_;  // the body materials' own maps, in bodyMats order
};

}  // namespace race
