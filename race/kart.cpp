// The kart's driving model: placing, hits, boosts and the per-step update.
#include "race/kart.h"

#include <algorithm>
#include <cmath>

namespace race {

namespace {

float signOf(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

}  // namespace

Kart::Kart(std::string kartId, KartOptions options)
    : id(std::move(kartId)), name(std::move(options.name)), ai(options.ai) {}

int Kart::charge() const {
  using sim_timer::above;
  if (above(driftT, 2.4)) return 3;
  if (above(driftT, 1.4)) return 2;
  if (above(driftT, 0.7)) return 1;
  return 0;
}

void Kart::place(const world::Track& track, float alongDist, float lateral) {
  const world::TrackPoint q = track.at(alongDist, lateral);
  pos = glm::vec3(q.p.x, 0.0f, q.p.z);
  heading = std::atan2(q.t.x, q.t.z);
  speed = 0.0f;
  vel = glm::vec3(0.0f);
  idx = track.nearest(pos.x, pos.z).i;
  // Matching lastI to idx keeps the next update from seeing an index jump and counting a lap.
  lastI = idx;
}

void Kart::resetForRace() {
  laps = -1;
  finished = false;
  finishT = 0.0;
  item.reset();
  spinT = 0.0;
  shield = 0.0;
  boostT = 0.0;
}

void Kart::boostFor(double seconds) { boostT = std::max(boostT, seconds); }

bool Kart::hit() {
  if (shield > 0.0) {
    shield = 0.0;
    return false;
  }
  if (spinT > 0.0) return false;
  spinT = kSpinTime;
  drifting = 0;
  driftT = 0.0;
  boostT = 0.0;
  return true;
}

void Kart::update(double step, ControlInput input, const world::Track& track, FrameEvents& events) {
  using sim_timer::countDown;
  // The timers count the step as it is; the motion takes it in single precision.
  const auto dt = static_cast<float>(step);

  // Spin-out holds the kart on a light brake whatever the driver asks.
  if (spinT > 0.0) {
    countDown(spinT, step);
    input = ControlInput{0.0f, 0.4f, 0.0f, false};
  }
  if (shield > 0.0) countDown(shield, step);

  // Drift start and end.
  if (input.drift && !drifting && std::fabs(input.steer) > 0.3f && speed > 14.0f) {
    drifting = 1;
    driftDir = static_cast<int>(signOf(input.steer));
    driftT = 0.0;
    hop = kHopTime;
    events.drift = true;
  }
  if (drifting && (!input.drift || speed < 8.0f)) {
    const int c = charge();
    if (c > 0) {
      boostT = c == 1 ? 0.6 : (c == 2 ? 1.0 : 1.5);
      events.boost = c;
    }
    drifting = 0;
    driftT = 0.0;
  }

  // Speed.
  float limit = (offroad && boostT <= 0.0) ? kOffroadLimit : kRoadLimit;
  if (boostT > 0.0) limit *= kBoostFactor;
  if (boostT > 0.0) {
    countDown(boostT, step);
    speed = std::min(limit, speed + kBoostAccel * dt);
  } else if (input.throttle > 0.0f) {
    speed += kThrottleAccel * input.throttle * dt * (1.0f - std::max(0.0f, speed) / (1.05f * limit));
  }
  if (input.brake > 0.0f) speed -= (speed > 0.0f ? kBrakeForward : kBrakeReverse) * input.brake * dt;
  speed -= speed * (offroad ? kDragOffroad : kDragRoad) * dt;
  if (input.throttle <= 0.0f && input.brake <= 0.0f) {
    speed -= signOf(speed) * std::min(std::fabs(speed), kCoastLoss * dt);
  }
  speed = std::max(kReverseLimit, std::min(speed, limit + 2.0f));

  // Steering: no grip at rest, full from 8 to 20 m/s, less above; mirrored in reverse.
  const float grip = std::min(1.0f, std::fabs(speed) / 8.0f) * (1.0f - std::max(0.0f, speed - 20.0f) / 60.0f);
  const float dirSign = speed < 0.0f ? -1.0f : 1.0f;
  float turn = input.steer * kSteerRate * grip * dirSign;
  if (drifting) {
    const float dir = static_cast<float>(driftDir);
    turn = dir * (1.25f + 0.75f * input.steer * dir) * 1.35f * grip;
    driftT += step * (0.6 + 0.4 * std::fabs(static_cast<double>(input.steer)));
  }
  heading -= turn * dt;
  const float slideTarget = drifting ? -0.42f * static_cast<float>(driftDir) : -0.08f * input.steer;
  slide += (slideTarget - slide) * std::min(1.0f, 8.0f * dt);

  // The velocity trails the heading, which is what makes a drift slide.
  const glm::vec3 wanted(std::sin(heading) * speed, 0.0f, std::cos(heading) * speed);
  vel += (wanted - vel) * std::min(1.0f, dt * (drifting ? 3.2f : 9.0f));
  pos += vel * dt;

  // Where on the track.
  const world::TrackNearest r = track.nearest(pos.x, pos.z, idx);
  idx = r.i;
  lat = r.lat;
  offroad = std::fabs(r.lat) > track.hw + kOffroadMargin;

  // The invisible wall.
  if (std::fabs(r.lat) > track.hw + kWallMargin) {
    const float over = std::fabs(r.lat) - (track.hw + kWallMargin);
    const float side = signOf(r.lat);
    const glm::vec3& n = r.s->n;
    pos -= n * side * (over + 0.05f);
    const float vn = glm::dot(vel, n);
    if (vn * side > 0.0f) {
      vel -= n * 1.4f * vn;
      events.wall = std::fabs(vn);
    }
    speed *= 0.75f;
    drifting = 0;
    driftT = 0.0;
  }

  // Laps: a jump of more than half the samples means the start line was crossed.
  const int f = r.i - lastI;
  if (f < -world::kTrackSamples / 2) ++laps;
  if (f > world::kTrackSamples / 2) --laps;
  lastI = r.i;
  along = static_cast<float>(laps) * track.length + track.samples[static_cast<std::size_t>(r.i)].d;

  hop = std::max(0.0f, hop - dt);
}

}  // namespace race
