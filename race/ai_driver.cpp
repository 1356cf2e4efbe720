// The computer driver's step.
#include "race/ai_driver.h"

#include <algorithm>
#include <cmath>

#include "race/angles.h"
#include "race/kart.h"

namespace race {

namespace {

constexpr int kSamples = world::kTrackSamples;

// The remainder of a negative number is negative in C++, hence the second step: -1 becomes
// kSamples - 1.
int wrapIndex(int i) { return ((i % kSamples) + kSamples) % kSamples; }

}  // namespace

SkillClass skillClass(double skill) {
  if (skill < 0.9) return SkillClass::low;
  if (skill > 1.0) return SkillClass::high;
  return SkillClass::middle;
}

float bendMeasure(const world::Track& track, int i, int span) {
  const glm::vec3& a = track.samples[static_cast<std::size_t>(wrapIndex(i))].t;
  const glm::vec3& c = track.samples[static_cast<std::size_t>(wrapIndex(i + span))].t;
  // Rounding can push the product of two unit tangents just past 1, where acos gives NaN. A change
  // of 0.7 rad measures 0.5.
  const float dot = std::clamp(a.x * c.x + a.z * c.z, -1.0f, 1.0f);
  return std::min(1.0f, std::acos(dot) / 1.4f);
}

// Spreads the drivers by index without drawing random numbers: indices 0 to 4 start on lanes -4.4,
// 0, 4.4, -2.2 and 2.2, with staggered timers and wobble phases.
AiDriver::AiDriver(double skillValue, int k)
    : lane(static_cast<float>(((7 * k) % 5) - 2) * 2.2f),
      laneT(static_cast<float>(2 + (k % 3))),
      skill(skillValue),
      wobble(1.7f * static_cast<float>(k)),
      itemT(static_cast<float>(1 + (k % 4))) {}

ControlInput AiDriver::step(Kart& kart, const world::Track& track, float dt, const Kart& player,
                            const std::vector<Kart*>& rivals, const UseItem& useItem, RandomSource& random) {
  const auto& samples = track.samples;
  const int i = kart.idx < 0 ? 0 : kart.idx;

  laneT -= dt;
  if (laneT <= 0.0f) {
    laneT = 2.0f + 3.0f * static_cast<float>(random.uniform());
    lane = static_cast<float>(random.uniform() - 0.5) * 1.1f * track.hw;
  }

  const glm::vec3& a = samples[static_cast<std::size_t>(i)].t;
  const glm::vec3& c = samples[static_cast<std::size_t>(wrapIndex(i + 40))].t;
  const float cross = a.x * c.z - a.z * c.x;
  const float u = cross > 0.0f ? 1.0f : (cross < 0.0f ? -1.0f : 0.0f);
  const float d = bendMeasure(track, i, 45);
  const float f = lane * (1.0f - d) + u * 0.45f * track.hw * d;

  const int q = wrapIndex(i + static_cast<int>(std::lround(16.0f + 0.5f * std::max(0.0f, kart.speed))));
  const world::TrackSample& qs = samples[static_cast<std::size_t>(q)];
  const glm::vec3 aim = qs.p + qs.n * f;

  float e = std::atan2(aim.x - kart.pos.x, aim.z - kart.pos.z) - kart.heading;
  while (e > kPi) e -= 2.0f * kPi;
  while (e < -kPi) e += 2.0f * kPi;

  wobble += dt;
  ControlInput in;
  in.steer = std::clamp(-2.6f * e + 0.04f * std::sin(1.3f * wobble), -1.0f, 1.0f);

  float band = 1.0f;
  const float gap = kart.along - player.along;
  const SkillClass cls = skillClass(skill);
  if (gap > 40.0f) {
    band = cls == SkillClass::low ? 0.84f : (cls == SkillClass::middle ? 0.9f : 0.95f);
  } else if (gap < -40.0f) {
    band = cls == SkillClass::low ? 1.02f : (cls == SkillClass::middle ? 1.07f : 1.12f);
  }
  const float target = (36.0f - 16.0f * d) * static_cast<float>(skill) * band;
  in.throttle = kart.speed < target ? 1.0f : 0.0f;
  in.brake = kart.speed > target + 6.0f ? 0.6f : 0.0f;

  // A drift begins only near the middle of the road: begun nearer an edge, the slide runs out of
  // road before the bend opens, and the turbo it lets go then throws the kart off the road (the
  // hairpins driven the other way round showed it most).
  bool drift = false;
  if (d > 0.45f && kart.speed > 22.0f && std::fabs(kart.lat) < kDriftStartRoom * track.hw)
    drift = random.uniform() < 0.9 * skill;
  // A drift turns the kart at least two thirds of a rad/s whatever the wheel says, which carries
  // it across the road; the driver lets go before it runs out of road.
  const bool roomToDrift = std::fabs(kart.lat) < kDriftRoom * track.hw;
  in.drift = roomToDrift && (drift || (kart.drifting && d > 0.25f));

  if (kart.item) decideItem(kart, dt, d, player, rivals, useItem, random);
  return in;
}

void AiDriver::decideItem(Kart& kart, float dt, float d, const Kart& player, const std::vector<Kart*>& rivals,
                          const UseItem& useItem, RandomSource& random) {
  // Runs only while an item is held, and goes on below zero while the driver waits for a fitting
  // moment.
  itemT -= dt;
  if (itemT > 0.0f) return;
  if (skillClass(skill) == SkillClass::low && random.uniform() < 0.5) return;

  bool ahead = false;
  bool behind = false;
  auto look = [&](const Kart& other) {
    // The player's kart or the rival list may include this kart itself, which must not count as
    // its own neighbour.
    if (&other == &kart) return;
    const float gap = other.along - kart.along;
    if (gap > 0.0f && gap < 70.0f) ahead = true;
    if (gap < 0.0f && gap > -25.0f) behind = true;
  };
  look(player);
  for (const Kart* r : rivals) look(*r);

  const ItemId held = *kart.item;
  // Once the timer is below -6 the item is fired whatever the situation, so an unsuitable one
  // cannot block the slot for good.
  const bool fire = (held == ItemId::nitro && d < 0.3f) || (held == ItemId::rocket && ahead) ||
                    (held == ItemId::oil && behind) || held == ItemId::shield || itemT < -6.0f;
  if (fire) useItem(kart);
  // The timer restarts only when the item is really gone; otherwise the next step may try again.
  if (!kart.item) itemT = 1.0f + 2.0f * static_cast<float>(random.uniform());
}

}  // namespace race
