#include "world/scenery_builder.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "fake_models.h"
#include "platform/app/clock.h"
#include "world/prop_placement.h"
#include "world/scenery_plan.h"

namespace world {
namespace {

using world::testing::FakeModels;

// Each test gets a fresh fixture, so requests and failures never carry over.
class SceneryBuilderTest : public ::testing::Test {
 protected:
  // The declaration order matters: the queue is built on the clock and the models on the queue.
  platform::ManualClock clock;
  platform::TaskQueue queue{clock};
  FakeModels models{queue};
  gfx::Node parent;

  // Builds the scenery of a circuit and runs the queue dry; returns the group.
  gfx::NodePtr build(const Track& track, int* doneCalls, bool* ok) {
    // The lambda copies the two pointers, not what they point to, so the caller's variables are
    // updated when the queue runs. They must outlive that run, which ends before this returns.
    auto group = buildScenery(track, parent, models, [=](bool result) {
      ++*doneCalls;
      *ok = result;
    });
    queue.runUntilIdle();
    return group;
  }

  // Instance counts of the instanced meshes, by mesh name.
  static std::map<std::string, std::size_t> instances(const gfx::Node& group) {
    // Meshes that share a name are added together, so a prop split over several instanced meshes
    // would still give its full count.
    std::map<std::string, std::size_t> out;
    for (const auto& c : group.children())
      if (c->kind == gfx::NodeKind::InstancedMesh) out[c->name] += c->instanceMatrices.size();
    return out;
  }
};

TEST_F(SceneryBuilderTest, DayCircuitPropsAndOneInstancedMeshPerModelMesh) {
  const Track track(trackDefs()[0]);
  int calls = 0;
  bool ok = false;
  auto group = buildScenery(track, parent, models, [&](bool result) {
    ++calls;
    ok = result;
  });
  // The group is in the scene at once, before any model has arrived.
  ASSERT_EQ(parent.children().size(), 1u);
  EXPECT_EQ(parent.children()[0], group);
  EXPECT_TRUE(group->children().empty());
  queue.runUntilIdle();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ok);

  const SceneryPlan plan = planScenery(track);
  const auto counts = instances(*group);
  EXPECT_EQ(counts.at("fenceStraight-base"), 450u);
  EXPECT_EQ(counts.at("fenceStraight-top"), 450u);
  EXPECT_EQ(counts.at("fenceStraight-far-base"), 450u);
  EXPECT_EQ(counts.at("fenceStraight-far-top"), 450u);
  EXPECT_EQ(counts.at("treeLarge-base"), 90u);
  EXPECT_EQ(counts.at("treeSmall-top"), 80u);
  EXPECT_EQ(counts.at("barrierRed-base"), plan.barrierRed.size());
  EXPECT_EQ(counts.at("barrierWhite-base"), plan.barrierWhite.size());
  EXPECT_EQ(counts.count("lightPostLarge-base"), 0u);
  EXPECT_EQ(models.requests.count("lightPostLarge"), 0u);  // an empty set loads nothing

  for (const auto& c : group->children()) {
    if (c->kind != gfx::NodeKind::InstancedMesh) continue;
    EXPECT_TRUE(c->receiveShadow) << c->name;
    EXPECT_EQ(c->castShadow, c->name.rfind("fenceStraight", 0) != 0) << c->name;
    // The full fence up to the switch, its plainer version from there on; every other prop always.
    const bool fence = c->name.rfind("fenceStraight-", 0) == 0, far = c->name.rfind("fenceStraight-far", 0) == 0;
    EXPECT_EQ(c->drawFrom, far ? kFenceDetailDistance : 0.0f) << c->name;
    EXPECT_EQ(c->drawTo, fence && !far ? kFenceDetailDistance : std::numeric_limits<float>::infinity()) << c->name;
  }

  // Single props: gantry, 4 grandstands, 3 tents, 12 flags, 4 chequered flags, 6 banner towers.
  std::map<std::string, int> singles;
  for (const auto& c : group->children())
    if (c->kind == gfx::NodeKind::Group) ++singles[c->name];
  const std::map<std::string, int> expected{{"gantry", 1},         {"grandStandCovered", 4}, {"tentLong", 3},
                                            {"flagRed", 6},        {"flagGreen", 6},         {"flagCheckers", 4},
                                            {"bannerTowerRed", 3}, {"bannerTowerGreen", 3}};
  EXPECT_EQ(singles, expected);
}

TEST_F(SceneryBuilderTest, InstanceTransformFollowsTheMeshInsideTheModel) {
  auto model = FakeModels::makeModel("m", {0, 0, 0}, {1, 1, 1});
  model->children()[1]->position = glm::vec3(0.0f, 2.0f, 0.0f);
  gfx::Node group;
  const Placement p{10.0f, -4.0f, std::numbers::pi_v<float> / 2, 3.0f};
  addInstances(*model, {p}, group, {.castShadows = true});
  ASSERT_EQ(group.children().size(), 2u);
  const glm::mat4& top = group.children()[1]->instanceMatrices[0];
  // The mesh's local point (0, 0, 1) is lifted by 2, scaled by 3, turned so +z faces +x, moved.
  const glm::vec3 w = glm::vec3(top * glm::vec4(0, 0, 1, 1));
  EXPECT_NEAR(w.x, 13.0f, 1e-4f);
  EXPECT_NEAR(w.y, 6.0f, 1e-4f);
  EXPECT_NEAR(w.z, -4.0f, 1e-4f);
}

// A mesh inside a node that has a plainer stand-in: the full mesh is drawn up to the style's
// distance, the stand-in beyond it, with the stand-in's own transform in the node's place. Without
// a distance the stand-in is never drawn.
TEST_F(SceneryBuilderTest, ALevelOfDetailTakesOverAtTheStylesDistanceInItsOwnPlace) {
  auto model = gfx::Node::group("m");
  auto part = FakeModels::makeModel("part", {0, 0, 0}, {1, 1, 1});
  part->position = glm::vec3(0.0f, 2.0f, 0.0f);
  auto stand = FakeModels::makeModel("stand", {0, 0, 0}, {1, 1, 1});
  stand->position = glm::vec3(0.0f, 5.0f, 0.0f);
  part->lods.push_back(stand);
  model->add(part);
  const Placement p{10.0f, -4.0f, 0.0f, 1.0f};

  gfx::Node plain;
  addInstances(*model, {p}, plain, {});
  ASSERT_EQ(plain.children().size(), 2u);
  for (const auto& c : plain.children()) EXPECT_EQ(c->drawTo, std::numeric_limits<float>::infinity()) << c->name;

  gfx::Node group;
  addInstances(*model, {p}, group, {.detailDistance = 40.0f});
  std::map<std::string, std::pair<float, float>> bands;
  for (const auto& c : group.children()) bands[c->name] = {c->drawFrom, c->drawTo};
  const float inf = std::numeric_limits<float>::infinity();
  const std::map<std::string, std::pair<float, float>> expected{{"part-base", {0.0f, 40.0f}},
                                                                {"part-top", {0.0f, 40.0f}},
                                                                {"stand-base", {40.0f, inf}},
                                                                {"stand-top", {40.0f, inf}}};
  EXPECT_EQ(bands, expected);
  const glm::vec3 w = glm::vec3(group.children()[2]->instanceMatrices[0] * glm::vec4(0, 0, 0, 1));
  EXPECT_NEAR(w.y, 5.0f, 1e-4f);  // its own lift, not the full part's as well
  EXPECT_NEAR(w.x, 10.0f, 1e-4f);
}

TEST_F(SceneryBuilderTest, GantryIsFourMetresWiderThanTheRoadAndCentredOnTheStart) {
  struct Case {
    int index;
    float width;
  };
  // The widths are the road's plus 4, so the three roads are 16, 17 and 15 wide.
  for (const Case c : {Case{0, 20.0f}, Case{1, 21.0f}, Case{2, 19.0f}}) {
    const Track track(trackDefs()[static_cast<std::size_t>(c.index)]);
    // This box is 1.26 wide with its centre at x = 0.15, z = -0.555, so a fit that skipped the
    // centring would fail below. For a width of 20 the x scale is 20 / 1.26, about 15.87.
    auto model = FakeModels::makeModel("overheadLights", {-0.48f, -0.01f, -0.65f}, {0.78f, 0.684f, -0.46f});
    auto gantry = fitGantry(model, track.def.width, track.samples[0]);
    glm::vec3 min, max;
    // Measured on the wrapper's child, so the wrapper's own scale and position are not included;
    // the width check multiplies the scale back in.
    ASSERT_TRUE(modelBounds(*gantry->children()[0], min, max));
    // Inside the wrapper the box is centred in x and z and stands on y = 0.
    EXPECT_NEAR(min.x + max.x, 0.0f, 1e-5f);
    EXPECT_NEAR(min.z + max.z, 0.0f, 1e-5f);
    EXPECT_NEAR(min.y, 0.0f, 1e-5f);
    EXPECT_NEAR((max.x - min.x) * gantry->scale.x, c.width, 1e-4f) << "circuit " << c.index;
    EXPECT_NEAR(gantry->scale.y, 0.9f * gantry->scale.x, 1e-5f);
    EXPECT_EQ(gantry->position, track.samples[0].p);
    // Its x axis runs across the road.
    const glm::vec3 across = glm::vec3(gantry->worldMatrix() * glm::vec4(1, 0, 0, 0));
    // A w of 0 leaves out the translation and normalizing removes the scale. The absolute value
    // accepts either direction across the road.
    EXPECT_NEAR(std::fabs(glm::dot(glm::normalize(across), track.samples[0].n)), 1.0f, 1e-5f);
  }
}

TEST_F(SceneryBuilderTest, NightCircuitHasThirtyLightPostsThatCastNoShadow) {
  const Track track(trackDefs()[2]);
  int calls = 0;
  bool ok = false;
  auto group = build(track, &calls, &ok);
  EXPECT_TRUE(ok);
  const auto counts = instances(*group);
  EXPECT_EQ(counts.at("lightPostLarge-base"), 30u);
  for (const auto& c : group->children()) {
    if (c->name.rfind("lightPostLarge", 0) == 0) {
      EXPECT_FALSE(c->castShadow);
    }
  }
}

// One missing model is an instanced prop and the other a single one, so both ways of placing are
// tried. The callback still comes just once.
TEST_F(SceneryBuilderTest, MissingModelFailsTheBuildButPlacesTheRest) {
  models.failing = {"treeLarge", "tentLong"};
  const Track track(trackDefs()[0]);
  int calls = 0;
  // Starts as true so that the false below can only have come from the callback.
  bool ok = true;
  auto group = build(track, &calls, &ok);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ok);
  const auto counts = instances(*group);
  EXPECT_EQ(counts.count("treeLarge-base"), 0u);
  EXPECT_EQ(counts.at("treeSmall-base"), 80u);
  EXPECT_EQ(group->find("tentLong"), nullptr);
  EXPECT_NE(group->find("bannerTowerGreen"), nullptr);
}

// Both groups hang under the same parent, and the second build must not be affected by the first.
// Values are compared exactly, since equal input should give equal floats.
TEST_F(SceneryBuilderTest, SameCircuitTwiceGivesTheSameProps) {
  const Track track(trackDefs()[1]);
  int calls = 0;
  bool ok = false;
  auto a = build(track, &calls, &ok);
  auto b = build(track, &calls, &ok);
  // Must stop the test on a mismatch, because the loop indexes both lists by the first one's size.
  ASSERT_EQ(a->children().size(), b->children().size());
  for (std::size_t k = 0; k < a->children().size(); ++k) {
    EXPECT_EQ(a->children()[k]->name, b->children()[k]->name);
    EXPECT_EQ(a->children()[k]->instanceMatrices, b->children()[k]->instanceMatrices);
    EXPECT_EQ(a->children()[k]->position, b->children()[k]->position);
  }
}

}  // namespace
}  // namespace world
