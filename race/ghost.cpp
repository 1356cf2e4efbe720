/*
 * Plays a recorded run back: a race time becomes a kart state blended from the samples around it,
 * and a lap number becomes a race time. The caller keeps the hint between calls, so forward
 * playback walks on from the last index and only a jump back needs a binary search.
 */
#include "race/ghost.h"

#include <algorithm>

namespace race {

namespace {

float lerp(float a, float b, float f) { return a + (b - a) * f; }

}  // namespace

GhostSample Ghost::at(double t, std::size_t& hint) const {
  if (samples.empty()) return {};
  const std::size_t last = samples.size() - 1;
  // A hint left over from a longer ghost would index past the end, so it restarts at 0.
  if (hint > last) hint = 0;
  const auto time = static_cast<float>(t);
  if (time <= samples.front().t) {
    hint = 0;
    return samples.front();
  }
  if (time >= samples.back().t) {
    hint = last;
    return samples.back();
  }
  // samples[hint].t <= time < samples[hint + 1].t
  if (samples[hint].t > time) {
    const auto it = std::upper_bound(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(hint), time,
                                     [](float v, const GhostSample& s) { return v < s.t; });
    hint = static_cast<std::size_t>(it - samples.begin()) - 1;
  }
  while (samples[hint + 1].t <= time) ++hint;

  const GhostSample& a = samples[hint];
  const GhostSample& b = samples[hint + 1];
  // The divisor is positive because sample times strictly increase.
  const float f = (time - a.t) / (b.t - a.t);
  GhostSample out = f < 0.5f ? a : b;  // the discrete states come from the nearer sample
  out.t = time;
  out.x = lerp(a.x, b.x, f);
  out.z = lerp(a.z, b.z, f);
  out.heading = lerp(a.heading, b.heading, f);
  out.speed = lerp(a.speed, b.speed, f);
  out.slide = lerp(a.slide, b.slide, f);
  out.hop = lerp(a.hop, b.hop, f);
  return out;
}

double Ghost::lapLineTime(int lap) const {
  if (lap < 1 || lap > static_cast<int>(lapTimes.size())) return -1.0;
  // The finish uses the recorded time itself, since summed laps can differ from it by rounding.
  if (lap == static_cast<int>(lapTimes.size())) return time;
  double sum = 0.0;
  for (int i = 0; i < lap; ++i) sum += lapTimes[static_cast<std::size_t>(i)];
  return sum;
}

}  // namespace race
