// The four ways round each circuit: the same road from the same control points, driven the
// other way from the same start and/or reflected left to right, with the spots of boxes and pads
// and the scenery that goes with it.
#include "world/track_variant.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "built_circuits.h"
#include "world/circuit_id.h"
#include "world/scenery_plan.h"
#include "world/track.h"

namespace world {
namespace {

using testing::builtCircuit;
using testing::builtSurfaces;

constexpr float kPi = std::numbers::pi_v<float>;

struct Way {
  int index;
  TrackVariant variant;
};

std::vector<Way> allWays() {
  std::vector<Way> out;
  for (int i = 0; i < 3; ++i)
    for (TrackVariant v : kTrackVariants) out.push_back({i, v});
  return out;
}

std::string wayName(const ::testing::TestParamInfo<Way>& info) {
  std::string slug = variantSlug(info.param.variant);
  for (char& c : slug)
    if (c == '-') c = '_';
  return "circuit" + std::to_string(info.param.index) + "_" + slug;
}

class EveryWay : public ::testing::TestWithParam<Way> {
 protected:
  const Track& track() const { return builtCircuit(GetParam().index, GetParam().variant); }
  const Track& normal() const { return builtCircuit(GetParam().index); }
};

// (x, z) as it stands on the variant: reflected when the variant is.
glm::vec3 onVariant(const glm::vec3& p, TrackVariant v) { return {mirrored(v) ? -p.x : p.x, p.y, p.z}; }

TEST_P(EveryWay, SameRoadSameLengthFromTheSameStart) {
  const Track& t = track();
  const Track& n = normal();
  const TrackVariant v = GetParam().variant;
  EXPECT_EQ(t.variant, v);
  EXPECT_NEAR(t.length, n.length, 1e-3f);
  EXPECT_EQ(t.samples[0].p, glm::vec3(0.0f));
  EXPECT_EQ(t.samples[0].d, 0.0f);
  for (int i = 0; i < kTrackSamples; ++i) {
    // The sample that stands at the same place of the normal circuit.
    const int j = reversed(v) ? (kTrackSamples - i) % kTrackSamples : i;
    const TrackSample& s = t.samples[static_cast<std::size_t>(i)];
    const TrackSample& m = n.samples[static_cast<std::size_t>(j)];
    ASSERT_NEAR(glm::distance(s.p, onVariant(m.p, v)), 0.0f, 1e-4f) << i;
    const glm::vec3 way = (reversed(v) ? -1.0f : 1.0f) * onVariant(m.t, v);
    ASSERT_NEAR(glm::distance(s.t, way), 0.0f, 1e-5f) << i;
    ASSERT_FLOAT_EQ(s.n.x, -s.t.z);
    ASSERT_FLOAT_EQ(s.n.z, s.t.x);
    if (i > 0) {
      ASSERT_GT(s.d, t.samples[static_cast<std::size_t>(i - 1)].d);
    }
  }
  // The other way round, the distance to a spot is what is left of the lap the normal way.
  if (reversed(v)) {
    EXPECT_NEAR(t.samples[300].d, n.length - n.samples[600].d, 1e-2f);
  }
}

// Triangles of the road strip that face up (a bend tighter than the half width folds a few).
int upwardRoadTriangles(const gfx::Node& surfaces) {
  int up = 0;
  for (const auto& node : surfaces.children()) {
    if (node->name != "road") continue;
    const auto& g = *node->geometry;
    for (std::size_t k = 0; k + 2 < g.indices.size(); k += 3) {
      const glm::vec3 a = g.positions[g.indices[k]], b = g.positions[g.indices[k + 1]],
                      c = g.positions[g.indices[k + 2]];
      up += glm::cross(b - a, c - a).y > 0.0f;
    }
  }
  return up;
}

TEST_P(EveryWay, RoadFacesUpSoNothingIsCulled) {
  // Reflecting the samples (not the drawing) keeps the strips wound counter-clockwise from above.
  const int up = upwardRoadTriangles(builtSurfaces(GetParam().index, GetParam().variant));
  EXPECT_EQ(up, upwardRoadTriangles(builtSurfaces(GetParam().index)));
  EXPECT_GT(up, 2 * kTrackSamples * 98 / 100);
}

TEST_P(EveryWay, SameSpotStandsWhereTheNormalOneDoes) {
  const Track& t = track();
  const Track& n = normal();
  for (float fraction : {0.0f, 0.08f, 0.18f, 0.46f, 0.74f, 0.86f, 0.999f}) {
    for (float lat : {-4.8f, 0.0f, 3.4f}) {
      const float along = fraction * n.length;
      const TrackPoint want = n.at(along, lat);
      const LapSpot spot = sameSpot(t, along, lat);
      const TrackPoint got = t.at(spot.along, spot.lat);
      EXPECT_NEAR(glm::distance(got.p, onVariant(want.p, GetParam().variant)), 0.0f, 1e-3f)
          << "fraction " << fraction << " lat " << lat;
    }
  }
}

TEST_P(EveryWay, PropsStandOffTheRoad) {
  const Track& t = track();
  const SceneryPlan plan = planScenery(t);
  auto offRoad = [&](const Placement& p, const char* what) {
    // Beyond the kerb and the sand; the chequered flags by the line stand closest, at hw + 3.
    EXPECT_GE(std::fabs(t.nearest(p.x, p.z).lat), t.hw + 2.9f) << what << " at " << p.x << ", " << p.z;
  };
  const std::pair<const char*, const std::vector<Placement>*> sets[] = {
      {"fence", &plan.fences},         {"red barrier", &plan.barrierRed}, {"white barrier", &plan.barrierWhite},
      {"large tree", &plan.treeLarge}, {"small tree", &plan.treeSmall},   {"light post", &plan.lightPosts}};
  for (const auto& [what, set] : sets)
    for (const Placement& p : *set) offRoad(p, what);
  for (const auto* set : {&plan.landmarks, &plan.bannerTowers})
    for (const Landmark& l : *set) offRoad(l.at, l.model.c_str());
}

INSTANTIATE_TEST_SUITE_P(Variants, EveryWay, ::testing::ValuesIn(allWays()), wayName);

// The reflected circuit carries the reflected scenery: every prop of the normal layout has its
// mirror image, turned the mirrored way. Driven the other way round, the trees, fences and
// barriers stay where they stand; the props by the start line face the new direction.
TEST(VariantScenery, MirrorIsTheReflectionOfTheNormalLayout) {
  for (int index = 0; index < 3; ++index) {
    const SceneryPlan normal = planScenery(builtCircuit(index));
    const SceneryPlan mirror = planScenery(builtCircuit(index, TrackVariant::mirror));
    auto reflected = [&](const Placement& a, const Placement& b, const std::string& what) {
      EXPECT_NEAR(b.x, -a.x, 1e-3f) << what;
      EXPECT_NEAR(b.z, a.z, 1e-3f) << what;
      EXPECT_NEAR(std::remainder(b.yaw + a.yaw, 2 * kPi), 0.0f, 1e-3f) << what;
      EXPECT_EQ(b.scale, a.scale) << what;
    };
    // Matched as sets: the reflection swaps which side of a sample comes first.
    auto sameSets = [&](const std::vector<Placement>& a, const std::vector<Placement>& b, const char* what) {
      ASSERT_EQ(a.size(), b.size()) << what;
      for (const Placement& p : a) {
        const auto q = std::min_element(b.begin(), b.end(), [&](const Placement& l, const Placement& r) {
          return std::hypot(l.x + p.x, l.z - p.z) < std::hypot(r.x + p.x, r.z - p.z);
        });
        reflected(p, *q, what);
      }
    };
    sameSets(normal.fences, mirror.fences, "fence ");
    sameSets(normal.barrierRed, mirror.barrierRed, "red barrier ");
    sameSets(normal.barrierWhite, mirror.barrierWhite, "white barrier ");
    sameSets(normal.treeLarge, mirror.treeLarge, "large tree ");
    sameSets(normal.treeSmall, mirror.treeSmall, "small tree ");
    sameSets(normal.lightPosts, mirror.lightPosts, "light post ");
    ASSERT_EQ(normal.landmarks.size(), mirror.landmarks.size());
    for (std::size_t k = 0; k < normal.landmarks.size(); ++k) {
      EXPECT_EQ(normal.landmarks[k].model, mirror.landmarks[k].model);
      reflected(normal.landmarks[k].at, mirror.landmarks[k].at, normal.landmarks[k].model);
    }
  }
}

TEST(VariantScenery, ReverseKeepsTheTreesAndBarriers) {
  for (int index = 0; index < 3; ++index) {
    const SceneryPlan normal = planScenery(builtCircuit(index));
    const SceneryPlan reverse = planScenery(builtCircuit(index, TrackVariant::reverse));
    EXPECT_EQ(normal.treeCandidates, reverse.treeCandidates);
    ASSERT_EQ(normal.treeLarge.size(), reverse.treeLarge.size());
    for (std::size_t k = 0; k < normal.treeLarge.size(); ++k) EXPECT_EQ(normal.treeLarge[k].x, reverse.treeLarge[k].x);
    // The same barriers, met in the other order.
    ASSERT_EQ(normal.barrierRed.size() + normal.barrierWhite.size(),
              reverse.barrierRed.size() + reverse.barrierWhite.size());
    for (const Placement& p : normal.barrierRed) {
      const bool found = std::any_of(reverse.barrierRed.begin(), reverse.barrierRed.end(),
                                     [&](const Placement& q) { return std::hypot(p.x - q.x, p.z - q.z) < 1e-2f; });
      EXPECT_TRUE(found) << "red barrier at " << p.x << ", " << p.z;
    }
  }
}

TEST(TrackVariantNames, SlugsLabelsAndIds) {
  const TrackDef& sunny = trackDefs()[0];
  EXPECT_EQ(circuitId(sunny), "sunny-circuit") << "what is stored for the normal direction keeps its id";
  EXPECT_EQ(circuitId(sunny, TrackVariant::normal), "sunny-circuit");
  EXPECT_EQ(circuitId(sunny, TrackVariant::mirrorReverse), "sunny-circuit-mirror-reverse");
  EXPECT_STREQ(variantLabel(TrackVariant::mirrorReverse), "Mirror reverse");
  for (TrackVariant v : kTrackVariants) EXPECT_EQ(variantFromSlug(variantSlug(v)), v);
  for (const char* bad : {"", "Reverse", "mirror reverse", "normal "}) EXPECT_FALSE(variantFromSlug(bad)) << bad;
}

}  // namespace
}  // namespace world
