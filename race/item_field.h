// Everything on a circuit that karts drive into or fire: twelve floating item boxes that hand
// out a random item, four boost pads, the oil slicks karts drop and the rockets they fire.
//
// The track loader makes one per circuit (with its view, ItemFieldView, see items_on_track.h);
// the race step calls `update` once per step after all karts have moved (never in a time
// trial), and the game's `useItem` calls `use`. Effects reach karts through their own operations
// (`boostFor`, `hit`, `shield`); what the player hears about them is the game's answer to the
// emitted events. The field is plain state: what the scene shows of it is the view's.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "race/items.h"
#include "race/random_source.h"
#include "world/track.h"

namespace race {

class Kart;

enum class ItemEvent { item, pad, spin, blocked };

class ItemField {
 public:
  // What happened, to which kart, and whose item did it (a rocket's or slick's owner; none for
  // boxes and pads).
  using Emit = std::function<void(ItemEvent, Kart&, const Kart* by)>;

  struct Box {
    float along = 0.0f;
    float lat = 0.0f;
    glm::vec3 pos{0.0f};
    double respawn = 0.0;  // s until it is back; 0 while it floats there
    float grow = 1.0f;     // its size, popping back in from a tenth after a respawn
  };
  struct Pad {
    glm::vec3 pos{0.0f};
    float along = 0.0f;
    float lat = 0.0f;
    float heading = 0.0f;  // the way its chevrons point: the way the karts drive
  };
  struct Slick {
    std::uint32_t id = 0;  // one of its own for the field's life, for whoever shows it
    glm::vec3 pos{0.0f};
    double life = 0.0;
    const Kart* owner = nullptr;
  };
  struct Rocket {
    std::uint32_t id = 0;
    Kart* owner = nullptr;
    Kart* target = nullptr;
    glm::vec3 pos{0.0f};
    int idx = 0;
    double life = 0.0;
    float heading = 0.0f;  // the way it flies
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

  static constexpr float kBoxHeight = 1.5f;  // a box's centre above the road, bobbing 0.25 m about it

  ItemField(const world::Track& track, RandomSource& random);

  void addBox(float along, float lat);
  // `dt` is the step as the game has it; the timers count it in double precision (sim_timer.h).
  void update(double dt, const std::vector<Kart*>& karts, const Emit& emit);
  void use(Kart& kart, const std::vector<Kart*>& karts);

  // Forgets every kart it points at (rocket owners and targets, slick owners), before karts are
  // replaced.
  void forgetKarts();

  // Where a box floats now, and how it is turned (x and y, radians): the boxes spin and bob on
  // the field's clock.
  glm::vec3 boxCentre(const Box& box) const;
  glm::vec3 boxTurn() const;
  // A rocket's height: from over its kart's head down to its flying height.
  static float rocketHeight(const Rocket& rocket);

  const world::Track& track;
  // False in a time trial: the field is neither run nor shown.
  bool inPlay = true;
  std::vector<Box> boxes;
  std::vector<Pad> pads;
  std::vector<Slick> slicks;
  std::vector<Rocket> rockets;

 private:
  void updateBoxes(double dt, const std::vector<Kart*>& karts, const Emit& emit);
  void updatePads(const std::vector<Kart*>& karts, const Emit& emit);
  void updateSlicks(double dt, const std::vector<Kart*>& karts, const Emit& emit);
  void updateRockets(double dt, const std::vector<Kart*>& karts, const Emit& emit);
  void addPad(float fraction, float latFraction);
  void dropSlick(const Kart& kart);
  void fireRocket(Kart& kart, const std::vector<Kart*>& karts);

  RandomSource& random_;
  double clock_ = 0.0;
  std::uint32_t nextId_ = 1;
};

}  // namespace race
