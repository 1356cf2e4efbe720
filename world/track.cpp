#include "world/track.h"

#include <cmath>
#include <limits>

namespace world {

namespace {

std::vector<glm::dvec2> toDouble(const std::vector<glm::vec2>& points) {
  std::vector<glm::dvec2> out;
  out.reserve(points.size());
  for (const auto& p : points) out.emplace_back(p.x, p.y);
  return out;
}

}  // namespace

Track::Track(const TrackDef& trackDef, TrackVariant trackVariant)
    : def(trackDef), variant(trackVariant), curve(toDouble(trackDef.points)) {
  hw = def.width / 2.0f;
  samples.resize(kTrackSamples);
  const float flip = mirrored(variant) ? -1.0f : 1.0f;
  std::vector<glm::dvec2> points(kTrackSamples);  // the distances add up at full precision
  for (int i = 0; i < kTrackSamples; ++i) {
    const double tau = curve.paramAt(static_cast<double>(i) / kTrackSamples);
    const glm::dvec2 p = curve.point(tau);
    const glm::dvec2 t = curve.tangent(tau);
    // The other way round, sample i is the normal sample 900 - i (sample 0 stays the start).
    const int at = reversed(variant) ? (kTrackSamples - i) % kTrackSamples : i;
    const float way = reversed(variant) ? -1.0f : 1.0f;
    TrackSample& s = samples[static_cast<std::size_t>(at)];
    points[static_cast<std::size_t>(at)] = p;
    s.p = glm::vec3(flip * static_cast<float>(p.x), 0.0f, static_cast<float>(p.y));
    s.t = way * glm::vec3(flip * static_cast<float>(t.x), 0.0f, static_cast<float>(t.y));
    s.n = glm::vec3(-s.t.z, 0.0f, s.t.x);
  }
  double d = 0.0;
  for (int i = 1; i < kTrackSamples; ++i) {
    d += glm::distance(points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>(i - 1)]);
    samples[static_cast<std::size_t>(i)].d = static_cast<float>(d);
  }
  length = static_cast<float>(d + glm::distance(points.front(), points.back()));
}

TrackNearest Track::nearest(float x, float z, int hint) const {
  int best = 0;
  float bestDist = std::numeric_limits<float>::infinity();
  auto consider = [&](int i) {
    const glm::vec3& p = samples[static_cast<std::size_t>(i)].p;
    const float dx = p.x - x;
    const float dz = p.z - z;
    const float dist = dx * dx + dz * dz;
    if (dist < bestDist) {  // strictly smaller: the first in scan order wins a tie
      bestDist = dist;
      best = i;
    }
  };
  if (hint < 0) {
    for (int i = 0; i < kTrackSamples; ++i) consider(i);
  } else {
    for (int c = hint - kNearestWindow; c <= hint + kNearestWindow; ++c)
      consider(((c % kTrackSamples) + kTrackSamples) % kTrackSamples);
  }
  const TrackSample& s = samples[static_cast<std::size_t>(best)];
  return {best, (x - s.p.x) * s.n.x + (z - s.p.z) * s.n.z, &s};
}

TrackPoint Track::at(float distance, float lateral) const {
  const double len = length;
  if (!(len > 0.0)) {  // a degenerate loop (all control points in one place)
    const TrackSample& s = samples[0];
    return {s.p + lateral * s.n, s.t, s.n, 0};
  }
  // ((distance mod length) + length) mod length, without the rounding of adding a lap to a
  // distance that is already inside one.
  double d = std::fmod(static_cast<double>(distance), len);
  if (d < 0.0) d += len;
  if (!(d >= 0.0 && d < len)) d = 0.0;  // not a number, or rounding up to a full lap
  int a = static_cast<int>(std::floor(d / len * kTrackSamples)) % kTrackSamples;
  while (a > 0 && samples[static_cast<std::size_t>(a)].d > d) --a;
  // `<=`: a distance that lands exactly on a sample gives that sample, whichever side the first
  // guess fell on.
  while (a < kTrackSamples - 1 && samples[static_cast<std::size_t>(a) + 1].d <= d) ++a;
  const TrackSample& s = samples[static_cast<std::size_t>(a)];
  return {s.p + lateral * s.n, s.t, s.n, a};
}

}  // namespace world
