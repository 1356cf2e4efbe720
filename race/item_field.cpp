// Item boxes, boost pads, oil slicks and rockets: placement, the per-step update and firing.
#include "race/item_field.h"

#include <algorithm>
#include <cmath>

#include "race/angles.h"
#include "race/item_art.h"
#include "race/kart.h"
#include "race/mesh_shapes.h"
#include "race/sim_timer.h"

namespace race {

namespace {

float groundDist2(const glm::vec3& a, const glm::vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

template <typename T>
void dropDead(std::vector<T>& list, gfx::Node& group) {
  auto dead = std::remove_if(list.begin(), list.end(), [&](const T& e) {
    if (e.life > 0.0) return false;
    group.remove(e.mesh);
    return true;
  });
  list.erase(dead, list.end());
}

}  // namespace

ItemField::ItemField(const world::Track& t, RandomSource& random, const ItemTextures& textures)
    : track(t), group_(gfx::Node::group("items")), random_(random) {
  boxGeo = shapes::box(1.6f);
  boxMat = item_art::boxMaterial(textures);
  slickMat = item_art::slickMaterial();
  slickGeo_ = shapes::circle(1.9f, 20);

  // Boxes and pads are laid out for the normal direction and stay on those spots in every
  // variant; a pad's chevrons turn with the direction of travel.
  for (float fraction : {0.18f, 0.46f, 0.74f}) {
    for (float latFraction : {-0.6f, -0.2f, 0.2f, 0.6f}) {
      const world::LapSpot spot = world::sameSpot(track, fraction * track.length, latFraction * track.hw);
      addBox(spot.along, spot.lat);
    }
  }
  const auto padGeo = shapes::plane(4.0f, 7.0f);
  const auto padMat = item_art::padMaterial(textures);
  addPad(0.08f, 0.35f, padGeo, padMat);
  addPad(0.32f, -0.4f, padGeo, padMat);
  addPad(0.58f, 0.3f, padGeo, padMat);
  addPad(0.86f, -0.3f, padGeo, padMat);
}

std::function<std::unique_ptr<world::TrackItems>(world::Track&)> ItemField::factory(RandomSource& random,
                                                                                    PaintItemTextures paint) {
  return [&random, paint = std::move(paint)](world::Track& t) {
    return std::make_unique<ItemField>(t, random, paint ? paint() : ItemTextures{});
  };
}

void ItemField::addBox(float along, float lat) {
  const world::TrackPoint q = track.at(along, lat);
  Box box;
  box.mesh = gfx::Node::mesh(boxGeo, boxMat, "item-box");
  box.mesh->position = glm::vec3(q.p.x, 1.5f, q.p.z);
  box.mesh->castShadow = true;
  box.along = along;
  box.lat = lat;
  box.pos = glm::vec3(q.p.x, 0.0f, q.p.z);
  group_->add(box.mesh);
  boxes.push_back(std::move(box));
}

void ItemField::addPad(float fraction, float latFraction, const std::shared_ptr<gfx::Geometry>& geo,
                       const std::shared_ptr<gfx::Material>& mat) {
  Pad pad;
  const world::LapSpot spot = world::sameSpot(track, fraction * track.length, latFraction * track.hw);
  pad.along = spot.along;
  pad.lat = spot.lat;
  const world::TrackPoint q = track.at(pad.along, pad.lat);
  pad.mesh = gfx::Node::mesh(geo, mat, "boost-pad");
  // Laid flat, then turned in its plane so the chevrons point the way the karts drive.
  pad.mesh->rotation = glm::vec3(-kPi / 2.0f, 0.0f, std::atan2(q.t.x, q.t.z) + kPi);
  pad.mesh->position = glm::vec3(q.p.x, 0.05f, q.p.z);
  pad.mesh->receiveShadow = true;
  pad.pos = glm::vec3(q.p.x, 0.0f, q.p.z);
  group_->add(pad.mesh);
  pads.push_back(std::move(pad));
}

void ItemField::update(double dt, const std::vector<Kart*>& karts, const Emit& emit) {
  clock_ += dt;
  updateBoxes(dt, karts, emit);
  updatePads(karts, emit);
  updateSlicks(dt, karts, emit);
  updateRockets(dt, karts, emit);
}

void ItemField::updateBoxes(double dt, const std::vector<Kart*>& karts, const Emit& emit) {
  const auto c = static_cast<float>(clock_);
  for (Box& box : boxes) {
    gfx::Node& mesh = *box.mesh;
    if (box.respawn > 0.0) {
      sim_timer::countDown(box.respawn, dt);
      if (box.respawn <= 0.0) {
        mesh.visible = true;
        mesh.scale = glm::vec3(0.1f);
      }
      continue;
    }
    mesh.rotation = glm::vec3(0.9f * c, 1.3f * c, 0.0f);
    mesh.position.y = 1.5f + 0.25f * std::sin(2.0f * c + box.along);
    mesh.scale += (glm::vec3(1.0f) - mesh.scale) * 0.1f;
    for (Kart* kart : karts) {
      if (kart->item || groundDist2(kart->pos, box.pos) > kBoxPickup2) continue;
      const auto pick = static_cast<std::size_t>(random_.uniform() * kItemOrder.size());
      kart->item = kItemOrder[std::min(pick, kItemOrder.size() - 1)];
      box.respawn = kBoxRespawn;
      mesh.visible = false;
      emit(ItemEvent::item, *kart, nullptr);
      break;
    }
  }
}

void ItemField::updatePads(const std::vector<Kart*>& karts, const Emit& emit) {
  for (const Pad& pad : pads) {
    for (Kart* kart : karts) {
      if (groundDist2(kart->pos, pad.pos) > kPad2 || !sim_timer::below(kart->boostT, 0.4)) continue;
      kart->boostFor(0.9);
      emit(ItemEvent::pad, *kart, nullptr);
    }
  }
}

void ItemField::updateSlicks(double dt, const std::vector<Kart*>& karts, const Emit& emit) {
  for (Slick& slick : slicks) {
    sim_timer::countDown(slick.life, dt);
    if (slick.life < 1.0) {
      slick.mesh->material->opacity = 0.85f * static_cast<float>(std::max(0.0, slick.life));
      slick.mesh->material->touch();
    }
    for (Kart* kart : karts) {
      if (groundDist2(kart->pos, slick.pos) > kSlick2) continue;
      if (kart->hit()) {
        emit(ItemEvent::spin, *kart, slick.owner);
        slick.life = std::min(slick.life, 0.3);
      }
    }
  }
  dropDead(slicks, *group_);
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
      aim = samples[static_cast<std::size_t>((rocket.idx + 12) % world::kTrackSamples)].p;
    }
    glm::vec3 dir(aim.x - rocket.pos.x, 0.0f, aim.z - rocket.pos.z);
    const float len = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f);
    rocket.pos += dir * kRocketSpeed * static_cast<float>(dt);
    const auto flown = static_cast<float>(std::clamp((kRocketLife - rocket.life) / kRocketDescent, 0.0, 1.0));
    rocket.mesh->position = glm::vec3(rocket.pos.x, glm::mix(kRocketLaunchHeight, kRocketHeight, flown), rocket.pos.z);
    if (len > 1e-6f) rocket.mesh->rotation = glm::vec3(0.0f, std::atan2(dir.x, dir.z), 0.0f);

    for (Kart* kart : karts) {
      if (kart == rocket.owner || groundDist2(kart->pos, rocket.pos) > kRocketHit2) continue;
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
  dropDead(rockets, *group_);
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
  slick.pos = kart.pos - 3.0f * f;
  slick.pos.y = 0.0f;
  slick.mesh = gfx::Node::mesh(slickGeo_, slickMat->clone(), "oil-slick");
  slick.mesh->rotation.x = -kPi / 2.0f;
  slick.mesh->position = glm::vec3(slick.pos.x, 0.06f, slick.pos.z);
  slick.mesh->receiveShadow = true;
  slick.life = kSlickLife;
  slick.owner = &kart;
  group_->add(slick.mesh);
  slicks.push_back(std::move(slick));
}

void ItemField::fireRocket(Kart& kart, const std::vector<Kart*>& karts) {
  const glm::vec3 f(std::sin(kart.heading), 0.0f, std::cos(kart.heading));
  Rocket rocket;
  for (Kart* other : karts) {
    if (other == &kart || other->along <= kart.along) continue;
    if (!rocket.target || other->along < rocket.target->along) rocket.target = other;
  }
  rocket.owner = &kart;
  rocket.pos = kart.pos + 2.5f * f;
  rocket.pos.y = 0.0f;
  rocket.idx = std::max(0, kart.idx);
  rocket.life = kRocketLife;
  rocket.mesh = item_art::rocketModel();
  rocket.mesh->position = glm::vec3(rocket.pos.x, kRocketLaunchHeight, rocket.pos.z);
  rocket.mesh->rotation.y = kart.heading;
  group_->add(rocket.mesh);
  rockets.push_back(std::move(rocket));
}

void ItemField::forgetKarts() {
  for (Rocket& rocket : rockets) {
    rocket.owner = nullptr;
    rocket.target = nullptr;
  }
  for (Slick& slick : slicks) slick.owner = nullptr;
}

}  // namespace race
