#include "world/scenery_plan.h"

#include <cmath>
#include <numbers>

namespace world {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFenceOffset = 7.0f;
constexpr float kBarrierOffset = 4.6f;
constexpr float kBendThreshold = 0.12f;
constexpr float kTreeClearance = 14.0f;
constexpr float kLightPostOffset = 5.0f;

Placement entry(const glm::vec3& p, float yaw, float scale) { return {p.x, p.z, yaw, scale}; }

// +1, or -1 on a reflected circuit: props that stand on one side of the driver (grandstands on
// the right, tents on the left, the light posts' alternation) change sides with the reflection,
// and their turn away from the road's heading changes sign, so the whole layout is the mirror
// image of the normal one. The models themselves are not reflected, so their lettering reads.
float handedness(const Track& track) { return mirrored(track.variant) ? -1.0f : 1.0f; }

}  // namespace

double ParkMiller::next() {
  // The 64-bit state holds the product without overflow. Seed 7 gives 117649, returned as about
  // 0.000055; a zero seed would stay at zero.
  state_ = state_ * 16807u % 2147483647u;
  return static_cast<double>(state_) / 2147483647.0;
}

float heading(const glm::vec3& t) { return std::atan2(t.x, t.z); }

glm::vec3 lapPosition(const Track& track, float s, float w) {
  // Adding kTrackSamples before the second % lifts negative indices into range: on a 900 m lap s =
  // -30 gives floor(-29.5) = -30, then 870.
  const int k =
      (static_cast<int>(std::floor(s / track.length * kTrackSamples + 0.5f)) % kTrackSamples + kTrackSamples) %
      kTrackSamples;
  const TrackSample& sample = track.samples[static_cast<std::size_t>(k)];
  return sample.p + w * sample.n;
}

std::vector<Placement> planFences(const Track& track) {
  std::vector<Placement> out;
  out.reserve(kTrackSamples / 4 * 2);
  for (int i = 0; i < kTrackSamples; i += 4) {
    const TrackSample& s = track.samples[static_cast<std::size_t>(i)];
    // The fence model stands off its origin towards its back (about 2.9 m at this scale), so
    // each side faces the road with its back to the outside: the left side is turned half
    // round. With one yaw for both sides the left fence would stand inside the kart wall.
    for (float side : {1.0f, -1.0f}) {
      const glm::vec3 p = s.p + side * (track.hw + kFenceOffset) * s.n;
      // On the inside of a hairpin tighter than the fence line, the line crosses the road of the
      // same bend: a segment that would stand nearer any stretch of road than the barriers do is
      // left out, so no fence stands on the road or in the driver's view.
      if (std::fabs(track.nearest(p.x, p.z).lat) < track.hw + kBarrierOffset) continue;
      out.push_back(entry(p, heading(s.t) + side * kPi / 2, 4.4f));
    }
  }
  return out;
}

void planBarriers(const Track& track, std::vector<Placement>& red, std::vector<Placement>& white) {
  // Colours follow the station number, skipped stations included: sample 6 is red, 12 white. With
  // 150 stations the alternation also holds across the start line.
  for (int i = 0; i < kTrackSamples; i += 6) {
    const glm::vec3& a = track.samples[static_cast<std::size_t>((i - 8 + kTrackSamples) % kTrackSamples)].t;
    const glm::vec3& c = track.samples[static_cast<std::size_t>((i + 8) % kTrackSamples)].t;
    // The tangents are unit vectors, so b is the sine of the turn over 16 samples; the threshold
    // skips turns below about 7 degrees.
    const float b = a.x * c.z - a.z * c.x;  // > 0 in a right-hand bend
    if (std::fabs(b) < kBendThreshold) continue;
    // The outside of a right-hand bend is on the left, hence the negative offset: hw = 8 gives
    // -12.6.
    const float offset = b > 0 ? -(track.hw + kBarrierOffset) : track.hw + kBarrierOffset;
    const TrackSample& s = track.samples[static_cast<std::size_t>(i)];
    // Turned like the fences, so that the model's offset keeps each barrier out of the road.
    const Placement p = entry(s.p + offset * s.n, heading(s.t) + (offset > 0 ? kPi / 2 : -kPi / 2), 3.0f);
    ((i / 6) % 2 == 1 ? red : white).push_back(p);
  }
}

void planTrees(const Track& track, SceneryPlan& plan) {
  ParkMiller random(kTreeSeed);
  plan.treeCandidates = 0;
  for (int c = 0; c < kTreeCandidates; ++c) {
    if (plan.treeLarge.size() + plan.treeSmall.size() >= static_cast<std::size_t>(kTreeCap)) break;
    ++plan.treeCandidates;
    // The scatter is reflected with the circuit, so a mirrored circuit has the mirrored trees.
    const float x = handedness(track) * static_cast<float>(-380.0 + 760.0 * random.next());
    const float z = static_cast<float>(-320.0 + 700.0 * random.next());
    if (std::fabs(track.nearest(x, z).lat) < track.hw + kTreeClearance) continue;
    const bool large = random.next() < 0.6;
    const float yaw = handedness(track) * static_cast<float>(6.28 * random.next());
    const float scale = static_cast<float>(5.0 + 3.0 * random.next());
    (large ? plan.treeLarge : plan.treeSmall).push_back({x, z, yaw, scale});
  }
}

std::vector<Placement> planLightPosts(const Track& track) {
  std::vector<Placement> out;
  if (!track.def.night) return out;
  for (int i = 0; i < kTrackSamples; i += 30) {
    const TrackSample& s = track.samples[static_cast<std::size_t>(i)];
    const float side = (i / 30) % 2 == 1 ? 1.0f : -1.0f;  // right on odd posts, left on even
    const float yaw = heading(s.t) + (side > 0 ? handedness(track) * kPi : 0.0f);
    out.push_back(entry(s.p + handedness(track) * side * (track.hw + kLightPostOffset) * s.n, yaw, 5.0f));
  }
  return out;
}

std::vector<Landmark> planLandmarks(const Track& track) {
  std::vector<Landmark> out;
  const float g = heading(track.samples[0].t);
  const float hw = track.hw;
  const float hand = handedness(track);
  auto add = [&](const char* model, float s, float w, float turn, float scale) {
    out.push_back({model, entry(lapPosition(track, s, hand * w), g + hand * turn, scale)});
  };
  for (float s : {-30.0f, -10.0f, 10.0f, 30.0f}) add("grandStandCovered", s, hw + 13, kPi / 2, 10);
  for (float s : {-24.0f, 0.0f, 24.0f}) add("tentLong", s, -(hw + 13), -kPi / 2, 7);
  for (float s : {-40.0f, -20.0f, 20.0f, 40.0f, 60.0f, 80.0f})
    for (float side : {1.0f, -1.0f}) add(side > 0 ? "flagRed" : "flagGreen", s, side * (hw + 5.5f), 0, 4);
  for (float s : {-8.0f, 8.0f})
    for (float side : {1.0f, -1.0f}) add("flagCheckers", s, side * (hw + 3), 0, 4);
  return out;
}

std::vector<Landmark> planBannerTowers(const Track& track) {
  std::vector<Landmark> out;
  const float g = heading(track.samples[0].t);
  const float hand = handedness(track);
  // Far from the start, the towers stand where they stand on the normal circuit (reflected on a
  // mirrored one): driven the other way, their spots counted from the new start could fall on
  // another stretch of road.
  const float way = reversed(track.variant) ? -1.0f : 1.0f;
  auto normalSpot = [&](float s, float w) { return lapPosition(track, way * s, way * hand * w); };
  for (float s : {120.0f, 300.0f, 520.0f}) {
    out.push_back({"bannerTowerRed", entry(normalSpot(s, track.hw + 9), g, 5)});
    out.push_back({"bannerTowerGreen", entry(normalSpot(s + 40, -(track.hw + 9)), g, 5)});
  }
  return out;
}

SceneryPlan planScenery(const Track& track) {
  SceneryPlan plan;
  plan.fences = planFences(track);
  planBarriers(track, plan.barrierRed, plan.barrierWhite);
  planTrees(track, plan);
  plan.lightPosts = planLightPosts(track);
  plan.landmarks = planLandmarks(track);
  plan.bannerTowers = planBannerTowers(track);
  return plan;
}

}  // namespace world
