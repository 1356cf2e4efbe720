// Item boxes, boost pads, oil slicks and rockets: placement, the per-step update and firing.
#include "race/item_field.h"

#include <algorithm>
#include <cmath>

#include "race/angles.h"
#include "race/kart.h"
#include "race/sim_timer.h"

namespace race {

namespace {

// Squared distance on the ground, heights ignored, so the limits compared with it are squares too:
// kRocketHoming2 of 900 means 30 m.
float groundDist2(const glm::vec3& a, const glm::vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

template <typename T>
void dropDead(std::vector<T>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const T& e) { return e.life <= 0.0; }), list.end());
}

}  // namespace

ItemField::ItemField(const world::Track& t, RandomSource& random) : track(t), random_(random) {
  // Boxes and pads are laid out for the normal direction and stay on those spots in every
  // variant; a pad's chevrons turn with the direction of travel.
  for (float fraction : {0.18f, 0.46f, 0.74f}) {
    for (float latFraction : {-0.6f, -0.2f, 0.2f, 0.6f}) {
      const world::LapSpot spot = world::sameSpot(track, fraction * track.length, latFraction * track.hw);
      addBox(spot.along, spot.lat);
    }
  }
  addPad(0.08f, 0.35f);
  addPad(0.32f, -0.4f);
  addPad(0.58f, 0.3f);
  addPad(0.86f, -0.3f);
}

glm::vec3 ItemField::boxCentre(const Box& box) const {
  const auto c = static_cast<float>(clock_);
  return {box.pos.x, kBoxHeight + 0.25f * std::sin(2.0f * c + box.along), box.pos.z};
}

glm::vec3 ItemField::boxTurn() const {
  const auto c = static_cast<float>(clock_);
  return {0.9f * c, 1.3f * c, 0.0f};
}

// Falls evenly with time: 5.0 m at life 6.0, 3.05 m at 5.75 and 1.1 m from 5.5 on. This height is
// for show; pos.y stays 0 and hits are judged on the ground.
float ItemField::rocketHeight(const Rocket& rocket) {
  const auto flown = static_cast<float>(std::clamp((kRocketLife - rocket.life) / kRocketDescent, 0.0, 1.0));
  return glm::mix(kRocketLaunchHeight, kRocketHeight, flown);
}

void ItemField::addBox(float along, float lat) {
  const world::TrackPoint q = track.at(along, lat);
  Box box;
  box.along = along;
  box.lat = lat;
  box.pos = glm::vec3(q.p.x, 0.0f, q.p.z);
  boxes.push_back(box);
}

void ItemField::addPad(float fraction, float latFraction) {
  Pad pad;
  const world::LapSpot spot = world::sameSpot(track, fraction * track.length, latFraction * track.hw);
  pad.along = spot.along;
  pad.lat = spot.lat;
  const world::TrackPoint q = track.at(pad.along, pad.lat);
  pad.heading = std::atan2(q.t.x, q.t.z);
  pad.pos = glm::vec3(q.p.x, 0.0f, q.p.z);
  pads.push_back(pad);
}

// Pads come before slicks and rockets, so a spin in the same step cancels a boost just given,
// because Kart::hit zeroes boostT. The lists are being walked while emit runs, so its handler must
// not add or remove entries, for instance by calling use.
void ItemField::update(double dt, const std::vector<Kart*>& karts, const Emit& emit) {
  clock_ += dt;
  updateBoxes(dt, karts, emit);
  updatePads(karts, emit);
  updateSlicks(dt, karts, emit);
  updateRockets(dt, karts, emit);
}

void ItemField::updateBoxes(double dt, const std::vector<Kart*>& karts, const Emit& emit) {
  for (Box& box : boxes) {
    if (box.respawn > 0.0) {
      sim_timer::countDown(box.respawn, dt);
      // Back at a tenth of its size, the box can be taken from the next step on, while it is still
      // growing.
      if (box.respawn <= 0.0) box.grow = 0.1f;
      continue;
    }
    box.grow += (1.0f - box.grow) * 0.1f;
    for (Kart* kart : karts) {
      if (kart->item || groundDist2(kart->pos, box.pos) > kBoxPickup2) continue;
      const auto pick = static_cast<std::size_t>(random_.uniform() * kItemOrder.size());
      // A draw of 0.6 gives 2, the rocket; the clamp keeps a draw of exactly 1.0 from indexing
      // past the end.
      kart->item = kItemOrder[std::min(pick, kItemOrder.size() - 1)];
      box.respawn = kBoxRespawn;
      emit(ItemEvent::item, *kart, nullptr);
      break;
    }
  }
}

void ItemField::updatePads(const std::vector<Kart*>& karts, const Emit& emit) {
  for (const Pad& pad : pads) {
    for (Kart* kart : karts) {
      // Without the boost check a kart on the pad would be boosted and reported every step; now it
      // triggers again only once boostT has run from 0.9 to below 0.4.
      if (groundDist2(kart->pos, pad.pos) > kPad2 || !sim_timer::below(kart->boostT, 0.4)) continue;
      kart->boostFor(0.9);
      emit(ItemEvent::pad, *kart, nullptr);
    }
  }
}

void ItemField::updateSlicks(double dt, const std::vector<Kart*>& karts, const Emit& emit) {
  for (Slick& slick : slicks) {
    sim_timer::countDown(slick.life, dt);
    for (Kart* kart : karts) {
      if (groundDist2(kart->pos, slick.pos) > kSlick2) continue;
      // hit is false for a shielded kart, which pays with its shield, and for one already
      // spinning; the slick then keeps its life. The owner is not exempt.
      if (kart->hit()) {
        emit(ItemEvent::spin, *kart, slick.owner);
        slick.life = std::min(slick.life, 0.3);
      }
    }
  }
  dropDead(slicks);
}

void ItemField::updateRockets(double dt, const std::vector<Kart*>& karts, const Emit& emit) {
  const auto& samples = track.samples;
  for (Rocket& rocket : rockets) {
    sim_timer::countDown(rocket.life, dt);
    glm::vec3 aim;
    if (rocket.target && groundDist2(rocket.target->pos, rocket.pos) <= kRocketHoming2) {
      aim = rocket.target->pos;
    } else {
      rocket.idx = (rocket.idx + 1) % world::kTrackSamples;
      rocket.idx = track.nearest(rocket.pos.x, rocket.pos.z, rocket.idx).i;
      // Aiming 12 samples past the nearest one leads the rocket round the bends, and the modulo
      // carries it over the start line.
      aim = samples[static_cast<std::size_t>((rocket.idx + 12) % world::kTrackSamples)].p;
    }
    glm::vec3 dir(aim.x - rocket.pos.x, 0.0f, aim.z - rocket.pos.z);
    const float len = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    // A rocket exactly on its aim stays put and keeps its heading, where dividing by len would
    // fail.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f);
    rocket.pos += dir * kRocketSpeed * static_cast<float>(dt);
    if (len > 1e-6f) rocket.heading = std::atan2(dir.x, dir.z);

    for (Kart* kart : karts) {
      if (kart == rocket.owner || groundDist2(kart->pos, rocket.pos) > kRocketHit2) continue;
      // Read before hit, which clears the shield. A kart already spinning without one causes no
      // event but still uses up the rocket.
      const bool shielded = kart->shield > 0.0;
      if (kart->hit()) {
        emit(ItemEvent::spin, *kart, rocket.owner);
      } else if (shielded) {
        emit(ItemEvent::blocked, *kart, rocket.owner);
      }
      rocket.life = 0.0f;
      break;
    }
  }
  dropDead(rockets);
}

void ItemField::use(Kart& kart, const std::vector<Kart*>& karts) {
  if (!kart.item) return;
  const ItemId held = *kart.item;
  kart.item.reset();
  switch (held) {
    case ItemId::nitro: kart.boostFor(1.4); break;
    case ItemId::shield: kart.shield = 8.0; break;
    case ItemId::oil: dropSlick(kart); break;
    case ItemId::rocket: fireRocket(kart, karts); break;
  }
}

void ItemField::dropSlick(const Kart& kart) {
  const glm::vec3 f(std::sin(kart.heading), 0.0f, std::cos(kart.heading));
  Slick slick;
  // 3 m back is outside the slick's 2 m reach, so dropping it does not spin the kart itself.
  slick.pos = kart.pos - 3.0f * f;
  slick.pos.y = 0.0f;
  slick.id = nextId_++;
  slick.life = kSlickLife;
  slick.owner = &kart;
  slicks.push_back(slick);
}

void ItemField::fireRocket(Kart& kart, const std::vector<Kart*>& karts) {
  const glm::vec3 f(std::sin(kart.heading), 0.0f, std::cos(kart.heading));
  Rocket rocket;
  for (Kart* other : karts) {
    // along counts whole laps, so the target is the next kart ahead in the race: from 500, 520
    // wins over 560 and 480 is passed over. A leader's rocket gets no target and follows the
    // track.
    if (other == &kart || other->along <= kart.along) continue;
    if (!rocket.target || other->along < rocket.target->along) rocket.target = other;
  }
  rocket.owner = &kart;
  rocket.pos = kart.pos + 2.5f * f;
  rocket.pos.y = 0.0f;
  rocket.idx = std::max(0, kart.idx);
  rocket.life = kRocketLife;
  rocket.heading = kart.heading;
  rocket.id = nextId_++;
  rockets.push_back(rocket);
}

// Rockets and slicks stay in play: a rocket without a target follows the track, and without an
// owner it can hit any kart.
void ItemField::forgetKarts() {
  for (Rocket& rocket : rockets) {
    rocket.owner = nullptr;
    rocket.target = nullptr;
  }
  for (Slick& slick : slicks) slick.owner = nullptr;
}

}  // namespace race
