#include "race/ghost_recorder.h"

#include <cmath>

#include "race/kart.h"

namespace race {

namespace {

constexpr double kInterval = 1.0 / kGhostRate;

// The state at `t` between two samples taken at a.t and b.t: positions and angles linear,
// discrete states from the later step (they changed somewhere within it).
GhostSample between(const GhostSample& a, const GhostSample& b, double t) {
  const double span = static_cast<double>(b.t) - static_cast<double>(a.t);
  const float f = span > 0.0 ? static_cast<float>((t - static_cast<double>(a.t)) / span) : 1.0f;
  GhostSample s = b;
  s.t = static_cast<float>(t);
  s.x = a.x + (b.x - a.x) * f;
  s.z = a.z + (b.z - a.z) * f;
  s.heading = a.heading + (b.heading - a.heading) * f;
  s.speed = a.speed + (b.speed - a.speed) * f;
  s.slide = a.slide + (b.slide - a.slide) * f;
  s.hop = a.hop + (b.hop - a.hop) * f;
  return s;
}

}  // namespace

GhostSample sampleOf(const Kart& k, double t) {
  GhostSample s;
  s.t = static_cast<float>(t);
  s.x = k.pos.x;
  s.z = k.pos.z;
  s.heading = k.heading;
  s.speed = k.speed;
  s.slide = k.slide;
  s.hop = k.hop;
  s.driftDir = static_cast<std::int8_t>(k.drifting > 0 ? (k.driftDir < 0 ? -1 : 1) : 0);
  s.charge = static_cast<std::uint8_t>(k.charge());
  s.boost = k.boostT > 0.0f;
  s.offroad = k.offroad;
  return s;
}

void GhostRecorder::begin(const Kart& kart, std::string paint, std::string trail) {
  ghost_.kart = kart.id;
  ghost_.paint = std::move(paint);
  ghost_.trail = std::move(trail);
  ghost_.time = 0.0;
  ghost_.lapTimes.clear();
  ghost_.samples.clear();
  ghost_.samples.reserve(kMaxGhostSamples);
  last_ = sampleOf(kart, 0.0);
  ghost_.samples.push_back(last_);
  nextT_ = kInterval;
  recording_ = true;
  overflow_ = false;
}

void GhostRecorder::push(const GhostSample& sample) {
  if (ghost_.samples.size() + 1 >= kMaxGhostSamples) {  // room is kept for the finish
    overflow_ = true;
    recording_ = false;
    return;
  }
  ghost_.samples.push_back(sample);
}

void GhostRecorder::step(double raceT, const Kart& kart) {
  if (!recording_) return;
  const GhostSample now = sampleOf(kart, raceT);
  while (recording_ && nextT_ <= raceT) {
    push(between(last_, now, nextT_));
    nextT_ = static_cast<double>(ghost_.samples.size()) * kInterval;
  }
  last_ = now;
}

std::optional<Ghost> GhostRecorder::finish(double time, const std::vector<double>& lapTimes) {
  if (!recording_ || overflow_ || !std::isfinite(time) || time <= 0.0 || time > kMaxGhostTime) {
    recording_ = false;
    return std::nullopt;
  }
  recording_ = false;
  // The finish itself closes the run; a regular sample within a few milliseconds of it gives way,
  // so the stored times (whole milliseconds) still rise.
  const auto end32 = static_cast<float>(time);
  while (ghost_.samples.size() > 1 && ghost_.samples.back().t >= end32 - 0.002f) ghost_.samples.pop_back();
  GhostSample end = last_;
  end.t = end32;
  ghost_.samples.push_back(end);
  ghost_.time = time;
  ghost_.lapTimes = lapTimes;
  return std::move(ghost_);
}

}  // namespace race
