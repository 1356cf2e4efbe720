/*
 * Drives TrackLoader through whole loads with fake models and a task queue on a manual clock, so a
 * load stays pending until the test runs the queue. The fixture owns the scene, the queue, the
 * models and the loader. Its hooks count the item sets made and record the names given to the
 * minimap hook, and the tests compare those records with the loader's track, scenery and items.
 * The cases run from a first load through repeats, replacements, bad indices and a missing model
 * to the mirrored variant.
 */
#include "world/track_loader.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "fake_models.h"
#include "platform/app/clock.h"
#include "platform/gfx/color.h"
#include "world/view/track_surfaces.h"

namespace world {
namespace {

using world::testing::FakeModels;

// Remembers the Track it was built for, so a test can check that the items belong to the loader's
// current track. The pointer doesn't own the track.
struct FakeItems : TrackItems {
  explicit FakeItems(const Track& t) : track(&t) {}
  gfx::NodePtr group() override { return node; }
  const Track* track;
  gfx::NodePtr node = gfx::Node::group("items");
};

class TrackLoaderTest : public ::testing::Test {
 protected:
  // Declaration order matters here: each member is built after the ones it refers to, and the
  // loader, declared last, is destroyed first. The counters also stand before the loader because
  // its hooks write to them through this.
  platform::ManualClock clock;
  platform::TaskQueue queue{clock};
  FakeModels models{queue};
  WorldScene world{false, 1.0f};
  int itemsMade = 0;
  std::vector<std::string> minimaps;
  // Items and minimap are faked, but the surfaces come from the real paintTrackSurfaces, so
  // loader.surfaces() can be looked up in the scene.
  TrackLoader loader{world, models, queue,
                     TrackLoaderHooks{[this](Track& t) {
                                        ++itemsMade;
                                        return std::make_unique<FakeItems>(t);
                                      },
                                      [this](const Track& t) { minimaps.push_back(t.def.name); }, paintTrackSurfaces}};

  // Loads and runs the queue dry; returns what `done` was given (-1 when it never ran).
  int load(int index) {
    // Three outcomes stay apart: -1 for no callback, 0 for a failed load, 1 for success. The
    // callback writes to this local by reference, so the queue has to run dry before the function
    // returns.
    int result = -1;
    loader.load(index, [&](bool ok) { result = ok ? 1 : 0; });
    queue.runUntilIdle();
    return result;
  }

  // Counts direct children of the root only; a null node is not in the scene.
  bool inScene(const gfx::NodePtr& node) const { return node && node->parent() == world.scene.root.get(); }
};

TEST_F(TrackLoaderTest, LoadBuildsTheWholeCircuit) {
  EXPECT_EQ(loader.loadedIndex(), -1);
  EXPECT_EQ(load(0), 1);
  EXPECT_EQ(loader.loadedIndex(), 0);
  ASSERT_NE(loader.track(), nullptr);
  EXPECT_EQ(loader.track()->def.name, "Sunny Circuit");
  EXPECT_TRUE(inScene(loader.surfaces()));
  EXPECT_TRUE(inScene(loader.scenery()));
  // The boxes are worked out again from the scenery for comparison. The check after it rules out
  // an empty match of 0 with 0.
  EXPECT_EQ(loader.propBoxes().size(), propBoxes(*loader.scenery()).size());
  EXPECT_FALSE(loader.propBoxes().empty());
  ASSERT_NE(loader.items(), nullptr);
  EXPECT_TRUE(inScene(loader.items()->group()));
  // The cast holds because the items hook makes nothing but FakeItems.
  EXPECT_EQ(static_cast<FakeItems*>(loader.items())->track, loader.track());
  EXPECT_EQ(minimaps, std::vector<std::string>{"Sunny Circuit"});
  EXPECT_EQ(world.scene.fog.color, gfx::linearFromHex("#d9f1ff"));
  EXPECT_FALSE(loader.loading());
}

TEST_F(TrackLoaderTest, LoadingTheLoadedIndexChangesNothing) {
  ASSERT_EQ(load(1), 1);
  Track* track = loader.track();
  gfx::NodePtr scenery = loader.scenery();
  TrackItems* items = loader.items();
  // The request count shows that a repeated load doesn't even ask for the models again.
  const auto requests = models.requests;
  const std::size_t children = world.scene.root->children().size();
  EXPECT_EQ(load(1), 1);
  EXPECT_EQ(loader.track(), track);
  EXPECT_EQ(loader.scenery(), scenery);
  EXPECT_EQ(loader.items(), items);
  EXPECT_EQ(itemsMade, 1);
  EXPECT_EQ(minimaps.size(), 1u);
  EXPECT_EQ(models.requests, requests);
  EXPECT_EQ(world.scene.root->children().size(), children);
}

TEST_F(TrackLoaderTest, ChangingCircuitReplacesTrackSceneryAndItemsTogether) {
  ASSERT_EQ(load(0), 1);
  // These handles keep the old nodes alive after the loader lets go of them, so their parents can
  // still be read below.
  gfx::NodePtr oldTrack = loader.surfaces();
  gfx::NodePtr oldScenery = loader.scenery();
  gfx::NodePtr oldItems = loader.items()->group();
  const std::size_t children = world.scene.root->children().size();
  ASSERT_EQ(load(2), 1);
  EXPECT_EQ(oldTrack->parent(), nullptr);
  EXPECT_EQ(oldScenery->parent(), nullptr);
  EXPECT_EQ(oldItems->parent(), nullptr);
  EXPECT_EQ(loader.track()->def.name, "Night Ring");
  // The count stays equal only if as many nodes left the root as joined it.
  EXPECT_EQ(world.scene.root->children().size(), children);
  EXPECT_FALSE(world.clouds->visible);
  EXPECT_EQ(itemsMade, 2);
  EXPECT_EQ(minimaps, (std::vector<std::string>{"Sunny Circuit", "Night Ring"}));
}

TEST_F(TrackLoaderTest, IndexOutsideTheTableChangesNothing) {
  ASSERT_EQ(load(0), 1);
  Track* track = loader.track();
  // The table holds indices 0 to 2, so 3 and -1 lie just outside. A result of 0 rather than -1
  // shows that the callback still ran.
  EXPECT_EQ(load(3), 0);
  EXPECT_EQ(load(-1), 0);
  EXPECT_EQ(loader.loadedIndex(), 0);
  EXPECT_EQ(loader.track(), track);
}

TEST_F(TrackLoaderTest, RequestsDuringALoadShareItOrReplaceIt) {
  std::vector<std::string> log;
  loader.load(0, [&](bool ok) { log.push_back(std::string("first ") + (ok ? "ok" : "failed")); });
  EXPECT_TRUE(loader.loading());
  // A request for the index already being loaded joins that load: both callbacks run, in the order
  // asked, and one item set is made.
  loader.load(0, [&](bool ok) { log.push_back(std::string("same ") + (ok ? "ok" : "failed")); });
  queue.runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"first ok", "same ok"}));
  EXPECT_EQ(itemsMade, 1);

  log.clear();
  loader.load(1, [&](bool ok) { log.push_back(std::string("one ") + (ok ? "ok" : "failed")); });
  // A different index replaces the pending load, whose callback gets false. The total of 2 item
  // sets is circuit 0 plus circuit 2, so circuit 1 never got as far as items.
  loader.load(2, [&](bool ok) { log.push_back(std::string("two ") + (ok ? "ok" : "failed")); });
  queue.runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"one failed", "two ok"}));
  EXPECT_EQ(loader.loadedIndex(), 2);
  EXPECT_EQ(itemsMade, 2);
  EXPECT_EQ(minimaps.back(), "Night Ring");
  // Only the last circuit's scenery stays in the scene.
  int sceneryGroups = 0;
  for (const auto& c : world.scene.root->children()) sceneryGroups += c->name == "scenery";
  EXPECT_EQ(sceneryGroups, 1);
}

TEST_F(TrackLoaderTest, MissingModelFailsTheLoadButLeavesARaceableCircuit) {
  // One missing model turns the result to false, yet track, items and minimap are still set up.
  models.failing = {"fenceStraight"};
  EXPECT_EQ(load(0), 0);
  EXPECT_NE(loader.track(), nullptr);
  EXPECT_NE(loader.items(), nullptr);
  EXPECT_EQ(minimaps.size(), 1u);
}

TEST_F(TrackLoaderTest, AnotherWayRoundIsAnotherCircuitAndReflectsTheClouds) {
  ASSERT_EQ(load(0), 1);
  const glm::vec3 cloud = world.clouds->children()[1]->position;
  int done = -1;
  loader.load(0, TrackVariant::mirror, [&](bool ok) { done = ok; });
  queue.runUntilIdle();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(loader.loadedVariant(), TrackVariant::mirror);
  EXPECT_EQ(loader.track()->variant, TrackVariant::mirror);
  EXPECT_EQ(itemsMade, 2);
  // Only x changes sign, which is a reflection left to right.
  EXPECT_EQ(world.clouds->children()[1]->position, glm::vec3(-cloud.x, cloud.y, cloud.z));
  // The same way round again changes nothing.
  const Track* mirror = loader.track();
  loader.load(0, TrackVariant::mirror, [&](bool ok) { done = ok; });
  queue.runUntilIdle();
  EXPECT_EQ(loader.track(), mirror);
  EXPECT_EQ(itemsMade, 2);
  // Loading without a variant asks for the normal one. The cloud must return to its exact first
  // position, so reflections must not pile up from load to load.
  ASSERT_EQ(load(0), 1);
  EXPECT_EQ(loader.loadedVariant(), TrackVariant::normal);
  EXPECT_EQ(world.clouds->children()[1]->position, cloud);
}

}  // namespace
}  // namespace world
