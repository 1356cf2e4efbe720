// Everything on a circuit that karts drive into or fire: twelve floating item boxes that hand
// out a random item, four boost pads, the oil slicks karts drop and the rockets they fire.
//
// The track loader makes one per circuit and adds its `group` to the scene; the race step calls
// `update` once per step after all karts have moved (never in a time trial), and the game's
// `useItem` calls `use`. Effects reach karts through their own operations (`boostFor`, `hit`,
// `shield`); what the player hears about them is the game's answer to the emitted events.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/scene.h"
#include "race/item_textures.h"
#include "race/items.h"
#include "race/random_source.h"
#include "world/track.h"
#include "world/track_loader.h"

namespace race {

class Kart;

enum class ItemEvent { item, pad, spin, blocked };

class ItemField final : public world::TrackItems {
 public:
  // What happened, to which kart, and whose item did it (a rocket's or slick's owner; none for
  // boxes and pads).
  using Emit = std::function<void(ItemEvent, Kart&, const Kart* by)>;

  struct Box {
    gfx::NodePtr mesh;
    float along = 0.0f;
    float lat = 0.0f;
    glm::vec3 pos{0.0f};
    double respawn = 0.0;
  };
  struct Pad {
    gfx::NodePtr mesh;
    glm::vec3 pos{0.0f};
    float along = 0.0f;
    float lat = 0.0f;
  };
  struct Slick {
    gfx::NodePtr mesh;
    glm::vec3 pos{0.0f};
    double life = 0.0;
    const Kart* owner = nullptr;
  };
  struct Rocket {
    gfx::NodePtr mesh;
    Kart* owner = nullptr;
    Kart* target = nullptr;
    glm::vec3 pos{0.0f};
    int idx = 0;
    double life = 0.0;
  };

  static constexpr float kBoxPickup2 = 4.5f;
  static constexpr float kPad2 = 7.0f;
  static constexpr float kSlick2 = 4.0f;
  static constexpr float kRocketHit2 = 4.0f;
  static constexpr float kRocketHoming2 = 900.0f;
  static constexpr double kBoxRespawn = 3.0;
  // How near a camera may come to a box's centre: the spinning cube's corners (1.39 m out) and
  // the near plane's own reach.
  static constexpr float kBoxCameraClearance = 1.9f;
  static constexpr double kSlickLife = 18.0;
  static constexpr double kRocketLife = 6.0;
  static constexpr float kRocketSpeed = 70.0f;
  // A rocket leaves from over its kart's head, where the chase camera sees it go, and comes down
  // to its flying height over its first stretch.
  static constexpr float kRocketHeight = 1.1f;
  static constexpr float kRocketLaunchHeight = 5.0f;
  static constexpr double kRocketDescent = 0.5;  // s

  ItemField(const world::Track& track, RandomSource& random, const ItemTextures& textures = {});

  // The factory the track loader makes a fresh field with for every new circuit; `paint` (when
  // given) paints the box and pad faces for each one.
  static std::function<std::unique_ptr<world::TrackItems>(world::Track&)> factory(RandomSource& random,
                                                                                  PaintItemTextures paint = {});

  void addBox(float along, float lat);
  // `dt` is the step as the game has it; the timers count it in double precision (sim_timer.h).
  void update(double dt, const std::vector<Kart*>& karts, const Emit& emit);
  void use(Kart& kart, const std::vector<Kart*>& karts);

  // Forgets every kart it points at (rocket owners and targets, slick owners), before karts are
  // replaced.
  void forgetKarts();

  const world::Track& track;
  gfx::NodePtr group() override { return group_; }
  std::vector<Box> boxes;
  std::vector<Pad> pads;
  std::vector<Slick> slicks;
  std::vector<Rocket> rockets;
  std::shared_ptr<gfx::Geometry> boxGeo;
  std::shared_ptr<gfx::Material> boxMat;
  std::shared_ptr<gfx::Material> slickMat;

 private:
  void updateBoxes(double dt, const std::vector<Kart*>& karts, const Emit& emit);
  void updatePads(const std::vector<Kart*>& karts, const Emit& emit);
  void updateSlicks(double dt, const std::vector<Kart*>& karts, const Emit& emit);
  void updateRockets(double dt, const std::vector<Kart*>& karts, const Emit& emit);
  void addPad(float fraction, float latFraction, const std::shared_ptr<gfx::Geometry>& geo,
              const std::shared_ptr<gfx::Material>& mat);
  void dropSlick(const Kart& kart);
  void fireRocket(Kart& kart, const std::vector<Kart*>& karts);

  gfx::NodePtr group_;
  RandomSource& random_;
  double clock_ = 0.0;
  std::shared_ptr<gfx::Geometry> slickGeo_;
};

}  // namespace race
