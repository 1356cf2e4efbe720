/*
 * Checks where scenery is placed, as plain numbers with no models involved. Expected places are
 * worked out again from the track's samples, using position p, tangent t and sideways vector n,
 * and compared with what the planners return. Several checks go the other way and ask nearest()
 * for a placement's signed lateral distance, negative on the left. Most tests share the tracks
 * kept by builtCircuit; the oval test builds its own. The sample arithmetic relies on 900 samples
 * to a lap.
 */
#include "world/scenery_plan.h"

#include <cmath>
#include <map>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "built_circuits.h"

namespace world {
namespace {

const Track& circuit(int index) { return testing::builtCircuit(index); }

TEST(ParkMiller, FirstDrawsOfSeedSeven) {
  ParkMiller random(7);
  // The first draw already advances the seed: 7 * 16807 = 117649.
  EXPECT_DOUBLE_EQ(random.next(), 117649.0 / 2147483647.0);
  // This product is still below 2^31 - 1, so the modulo has not yet changed anything.
  EXPECT_DOUBLE_EQ(random.next(), 1977326743.0 / 2147483647.0);  // 117649 * 16807 mod (2^31 - 1)
  // The first tree candidate's x.
  EXPECT_NEAR(-380.0 + 760.0 * 117649.0 / 2147483647.0, -379.958, 1e-3);
}

// Large and small add up to 170 in each case below; the remaining candidates were not planted, 11
// of 181 on circuit 0 and 21 of 191 on circuit 1.
struct TreeCase {
  int index;
  std::size_t large;
  std::size_t small;
  int candidates;
};

class TreeScatterTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(TreeScatterTest, CountsAndClearance) {
  const TreeCase& c = GetParam();
  const Track& track = circuit(c.index);
  SceneryPlan plan;
  planTrees(track, plan);
  EXPECT_EQ(plan.treeLarge.size(), c.large);
  EXPECT_EQ(plan.treeSmall.size(), c.small);
  EXPECT_EQ(plan.treeCandidates, c.candidates);
  for (const auto* set : {&plan.treeLarge, &plan.treeSmall}) {
    for (const Placement& p : *set) {
      // The lateral distance is signed, so the absolute value checks the clearance on both sides
      // of the road.
      EXPECT_GE(std::fabs(track.nearest(p.x, p.z).lat), track.hw + 14.0f);
      EXPECT_GE(p.scale, 5.0f);
      // Scale and yaw ranges include their lower end but not their upper.
      EXPECT_LT(p.scale, 8.0f);
      EXPECT_GE(p.yaw, 0.0f);
      EXPECT_LT(p.yaw, 6.28f);
    }
  }
  // The scatter starts from the same seed every time.
  SceneryPlan again;
  // A second, empty plan makes the comparison independent of anything the first one holds. A
  // generator that kept its state between calls would give different trees here.
  planTrees(track, again);
  ASSERT_EQ(again.treeLarge.size(), plan.treeLarge.size());
  for (std::size_t i = 0; i < plan.treeLarge.size(); ++i) {
    EXPECT_EQ(again.treeLarge[i].x, plan.treeLarge[i].x);
    EXPECT_EQ(again.treeLarge[i].yaw, plan.treeLarge[i].yaw);
  }
}

INSTANTIATE_TEST_SUITE_P(Circuits, TreeScatterTest,
                         ::testing::Values(TreeCase{0, 90, 80, 181}, TreeCase{1, 93, 77, 191},
                                           TreeCase{2, 93, 77, 181}));

TEST(SceneryPlan, FencesRunAlongBothSides) {
  const Track& track = circuit(0);
  const auto fences = planFences(track);
  ASSERT_EQ(fences.size(), 450u);
  for (std::size_t k = 0; k < fences.size(); ++k) {
    // Integer division comes first, so fences go in pairs: k = 4 and k = 5 both use sample 8, on
    // opposite sides. The last pair, k = 448 and 449, uses sample 896.
    const TrackSample& s = track.samples[k / 2 * 4];
    const float side = k % 2 == 0 ? 1.0f : -1.0f;
    EXPECT_NEAR(fences[k].x, s.p.x + side * 15.0f * s.n.x, 1e-3f);
    EXPECT_NEAR(fences[k].z, s.p.z + side * 15.0f * s.n.z, 1e-3f);
    // Both sides face the road, so the model's offset takes each fence outwards.
    EXPECT_FLOAT_EQ(fences[k].yaw, heading(s.t) + side * std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(fences[k].scale, 4.4f);
  }
}

// The bend measure at a sample, as the barrier rule computes it.
float bend(const Track& track, int i) {
  // Adding 900 before the modulo keeps the index from going negative: i = 0 looks back to sample
  // 892. Near the end, i = 894 looks ahead to sample 2.
  const glm::vec3& a = track.samples[static_cast<std::size_t>((i - 8 + 900) % 900)].t;
  const glm::vec3& c = track.samples[static_cast<std::size_t>((i + 8) % 900)].t;
  // The cross product of the two directions on the ground: near 0 on a straight, with its sign
  // giving the side of the turn. From +x to +z it is 1, a right-hand bend.
  return a.x * c.z - a.z * c.x;
}

// Walks the samples in the planner's order and takes the next barrier from the matching list at
// each bend, so a missing, extra or reordered one shows up as a mismatch.
TEST(SceneryPlan, BarriersStandOnTheOutsideOfBendsOnly) {
  for (int index = 0; index < 3; ++index) {
    const Track& track = circuit(index);
    std::vector<Placement> red, white;
    planBarriers(track, red, white);
    std::size_t r = 0, w = 0, straights = 0;
    for (int i = 0; i < 900; i += 6) {
      const float b = bend(track, i);
      if (std::fabs(b) < 0.12f) {
        ++straights;
        continue;
      }
      // The colour follows the slot number, not the number of barriers placed so far: sample 0 is
      // white and sample 6 red, and skipped straights still use up a slot. at() throws if a list
      // runs out early.
      const Placement& p = (i / 6) % 2 == 1 ? red.at(r++) : white.at(w++);
      const float lat = track.nearest(p.x, p.z).lat;
      // Right-hand bend (b > 0): barrier on the left (negative lateral), and the reverse.
      EXPECT_NEAR(std::fabs(lat), track.hw + 4.6f, 0.5f);
      EXPECT_EQ(lat<0, b> 0) << "circuit " << index << " sample " << i;
      EXPECT_FLOAT_EQ(p.scale, 3.0f);
    }
    // Both lists must be used up, which rules out barriers standing on straights.
    EXPECT_EQ(r, red.size());
    EXPECT_EQ(w, white.size());
    // Makes sure each circuit had both straights and bends, so neither branch went untested.
    EXPECT_GT(straights, 0u);
    EXPECT_GT(red.size() + white.size(), 0u);
  }
}

TEST(SceneryPlan, StraightTrackGetsNoBarriers) {
  // Copies a real circuit's definition so that only the shape of the loop differs.
  TrackDef oval = trackDefs()[0];
  // A long thin loop: its straights are barrier-free, its two hairpins are not.
  oval.points = {{0, 0}, {200, 0}, {400, 0}, {420, 30}, {400, 60}, {200, 60}, {0, 60}, {-20, 30}};
  const Track track(oval);
  std::vector<Placement> red, white;
  planBarriers(track, red, white);
  // The loop runs from about x = -20 to 420, so x from 30 to 370 is its two straights.
  for (const auto* set : {&red, &white})
    for (const Placement& p : *set) EXPECT_TRUE(p.x < 30.0f || p.x > 370.0f) << p.x << ", " << p.z;
  // Without this, a planner that placed nothing would pass the loop above.
  EXPECT_FALSE(red.empty());
}

TEST(SceneryPlan, LightPostsOnlyAtNight) {
  EXPECT_TRUE(planLightPosts(circuit(0)).empty());
  EXPECT_TRUE(planLightPosts(circuit(1)).empty());
  const Track& night = circuit(2);
  const auto posts = planLightPosts(night);
  ASSERT_EQ(posts.size(), 30u);
  for (std::size_t k = 0; k < posts.size(); ++k) {
    // 30 posts, 30 samples apart, cover the 900 samples once.
    const TrackSample& s = night.samples[k * 30];
    // Posts alternate sides, starting on the negative one: k = 0 at sample 0, then k = 1 at sample
    // 30 on the positive side.
    const glm::vec3 expected = s.p + (k % 2 == 1 ? 1.0f : -1.0f) * (night.hw + 5.0f) * s.n;
    EXPECT_NEAR(posts[k].x, expected.x, 1e-3f);
    EXPECT_NEAR(posts[k].z, expected.z, 1e-3f);
    // Posts on the positive side are turned half a circle, so the two sides face opposite ways.
    const float expectedYaw = heading(s.t) + (k % 2 == 1 ? std::numbers::pi_v<float> : 0.0f);
    EXPECT_FLOAT_EQ(posts[k].yaw, expectedYaw);
    EXPECT_FLOAT_EQ(posts[k].scale, 5.0f);
  }
}

TEST(SceneryPlan, LapPositionRoundsProportionally) {
  const Track& track = circuit(0);
  const float L = track.length;
  struct Case {
    float s;
    int sample;
  };
  // L / 900 is one sample's share of the lap. 10.5 shares round up to 11 and 10.4 down to 10; -2.4
  // rounds to -2 and wraps to 898, and a full lap wraps to 0.
  const Case cases[] = {{0.0f, 0}, {L / 900 * 10.5f, 11}, {L / 900 * 10.4f, 10}, {-L / 900 * 2.4f, 898}, {L, 0}};
  for (const Case& c : cases) {
    // The third argument moves the point sideways along n, here by 1.5.
    const glm::vec3 p = lapPosition(track, c.s, 1.5f);
    const TrackSample& s = track.samples[static_cast<std::size_t>(c.sample)];
    EXPECT_NEAR(glm::length(p - (s.p + 1.5f * s.n)), 0.0f, 1e-4f) << "s " << c.s;
  }
}

TEST(SceneryPlan, LandmarksAroundTheStart) {
  const Track& track = circuit(0);
  const SceneryPlan plan = planScenery(track);
  const float g = heading(track.samples[0].t);
  std::map<std::string, int> counts;
  for (const Landmark& l : plan.landmarks) {
    ++counts[l.model];
    const float lat = track.nearest(l.at.x, l.at.z).lat;
    if (l.model == "grandStandCovered") {
      // Stands are on the positive side of the road and tents on the negative, with yaws half a
      // turn apart.
      EXPECT_NEAR(lat, track.hw + 13, 0.5f);
      EXPECT_FLOAT_EQ(l.at.yaw, g + std::numbers::pi_v<float> / 2);
    } else if (l.model == "tentLong") {
      EXPECT_NEAR(lat, -(track.hw + 13), 0.5f);
      EXPECT_FLOAT_EQ(l.at.yaw, g - std::numbers::pi_v<float> / 2);
    } else if (l.model == "flagRed") {
      EXPECT_GT(lat, 0.0f);
    } else if (l.model == "flagGreen") {
      EXPECT_LT(lat, 0.0f);
    }
  }
  const std::map<std::string, int> expected{
      {"grandStandCovered", 4}, {"tentLong", 3}, {"flagRed", 6}, {"flagGreen", 6}, {"flagCheckers", 4}};
  // Chequered flags have no branch above and are checked by number only. An unknown model name
  // would fail this comparison.
  EXPECT_EQ(counts, expected);
  // Banner towers have their own list in the plan, so they do not appear in the counts above.
  ASSERT_EQ(plan.bannerTowers.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(plan.bannerTowers[k].model, k % 2 == 0 ? "bannerTowerRed" : "bannerTowerGreen");
    EXPECT_FLOAT_EQ(plan.bannerTowers[k].at.yaw, g);
  }
}

}  // namespace
}  // namespace world
