// The model cache: one load per name shared by concurrent requests, a deep copy per request,
// failed names staying failed, shadows switched on, and loading on a background thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "glb_builder.h"
#include "platform/app/clock.h"
#include "platform/gltf/load_worker.h"
#include "platform/gltf/model_cache.h"

namespace gltf {
namespace {

// The body mesh goes on the kart node and the wheel mesh on a child node, so a loaded model holds
// two meshes at different depths. That makes two the mesh count expected when a copy is traversed.
platform::Bytes kartModel() {
  testing::GlbBuilder b;
  const int body = b.addNode("kart-a", b.addMesh("body", {b.addMaterial("paint", {1, 1, 1, 1})}));
  b.addChild(body, b.addNode("wheel-front-left", b.addMesh("wheel", {-1})));
  b.setRoots({body});
  return b.build();
}

// A one-mesh model whose material maps `png`, filtered nearest or linear.
platform::Bytes texturedModel(const platform::Bytes& png, bool nearest = true) {
  testing::GlbBuilder b;
  const int texture = b.addTexture(b.addEmbeddedImage(png), nearest);
  b.setRoots({b.addNode("prop", b.addMesh("prop", {b.addMaterial("palette", {1, 1, 1, 1}, texture)}))});
  return b.build();
}

std::shared_ptr<gfx::Texture> mapOf(const gfx::NodePtr& model) {
  std::shared_ptr<gfx::Texture> map;
  model->traverse([&](gfx::Node& n) {
    if (n.material && n.material->map) map = n.material->map;
  });
  return map;
}

class ModelCacheTest : public ::testing::Test {
 protected:
  // Each read is counted before the lookup, so a miss counts too. The lock is needed because the
  // cache may call this from a worker thread. The returned function captures the fixture, which
  // therefore has to outlive the cache using it.
  platform::ContentSource content() {
    return [this](std::string_view path) -> std::optional<platform::Bytes> {
      std::lock_guard<std::mutex> lock(mutex);
      ++reads[std::string(path)];
      auto it = files.find(std::string(path));
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }

  platform::ManualClock clock;
  platform::TaskQueue queue{clock};
  std::mutex mutex;
  std::map<std::string, platform::Bytes> files{{"models/kart-a.glb", kartModel()}};
  std::map<std::string, int> reads;
};

TEST_F(ModelCacheTest, ConcurrentRequestsShareOneLoadAndGetTheirOwnCopies) {
  ModelCache cache(content(), queue);
  gfx::NodePtr first, second;
  cache.copy("kart-a", [&](gfx::NodePtr n) { first = n; });
  cache.copy("kart-a", [&](gfx::NodePtr n) { second = n; });
  EXPECT_EQ(cache.state("kart-a"), ModelCache::State::Loading);
  EXPECT_FALSE(first);  // never answered inside `copy`
  queue.runUntilIdle();

  ASSERT_TRUE(first && second);
  // Both requests were made before the queue ran, so the second one joined the load already under
  // way instead of starting another.
  EXPECT_EQ(cache.loadsStarted(), 1);
  EXPECT_EQ(reads["models/kart-a.glb"], 1);
  EXPECT_NE(first, second);
  gfx::Node* a = first->find("wheel-front-left");
  gfx::Node* b = second->find("wheel-front-left");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  // The nodes differ but the geometry pointer is the same: a copy duplicates the node tree and
  // shares the mesh data.
  EXPECT_EQ(a->children()[0]->geometry, b->children()[0]->geometry);
  int meshes = 0;
  first->traverse([&](gfx::Node& n) {
    if (n.kind != gfx::NodeKind::Mesh) return;
    ++meshes;
    EXPECT_TRUE(n.castShadow && n.receiveShadow);
  });
  EXPECT_EQ(meshes, 2);

  // A request after the load is answered from the cache, again through the queue.
  gfx::NodePtr third;
  cache.copy("kart-a", [&](gfx::NodePtr n) { third = n; });
  EXPECT_FALSE(third);
  queue.runUntilIdle();
  EXPECT_TRUE(third);
  EXPECT_EQ(cache.loadsStarted(), 1);
}

TEST_F(ModelCacheTest, PaintingACopiedMaterialLeavesTheCacheAlone) {
  ModelCache cache(content(), queue);
  gfx::NodePtr painted, later;
  cache.copy("kart-a", [&](gfx::NodePtr n) { painted = n; });
  queue.runUntilIdle();
  gfx::Node* body = painted->find("kart-a")->children()[0].get();
  const auto shared = body->material;
  // The material is still the cache's own object at this point. Cloning it first keeps the colour
  // change local; writing through the shared pointer would turn later copies red too.
  body->material = body->material->clone();
  body->material->color = glm::vec3(1, 0, 0);

  cache.copy("kart-a", [&](gfx::NodePtr n) { later = n; });
  queue.runUntilIdle();
  gfx::Node* laterBody = later->find("kart-a")->children()[0].get();
  EXPECT_EQ(laterBody->material, shared);
  EXPECT_EQ(laterBody->material->color, glm::vec3(1.0f));
  EXPECT_EQ(laterBody->geometry, body->geometry);
}

TEST_F(ModelCacheTest, ModelsWithTheSameImageShareOneTexture) {
  const platform::Bytes palette = testing::solidPng(4, 2, {10, 200, 30, 255});
  files["models/tree.glb"] = texturedModel(palette);
  files["models/fence.glb"] = texturedModel(palette);
  files["models/tent.glb"] = texturedModel(testing::solidPng(4, 2, {10, 200, 31, 255}));
  files["models/flag.glb"] = texturedModel(palette, false);
  ModelCache cache(content(), queue);
  std::map<std::string, gfx::NodePtr> got;
  for (const char* name : {"tree", "fence", "tent", "flag"})
    cache.copy(name, [&got, name](gfx::NodePtr n) { got[name] = n; });
  queue.runUntilIdle();
  ASSERT_EQ(got.size(), 4u);
  for (const auto& [name, model] : got) ASSERT_TRUE(model && mapOf(model)) << name;

  EXPECT_EQ(mapOf(got["tree"]), mapOf(got["fence"]));
  EXPECT_NE(mapOf(got["tree"]), mapOf(got["tent"]));  // one pixel value apart
  EXPECT_NE(mapOf(got["tree"]), mapOf(got["flag"]));  // same pixels, sampled differently
  EXPECT_TRUE(mapOf(got["flag"])->nearest == false && mapOf(got["tree"])->nearest);
}

TEST_F(ModelCacheTest, AFailedNameStaysFailed) {
  // The file exists, so the read succeeds and the failure has to come from its content.
  files["models/broken.glb"] = platform::Bytes(40, 7);
  ModelCache cache(content(), queue);
  struct Case {
    const char* name;
    const char* error;
  };
  for (const Case& c :
       {Case{"missing", "not in the content"}, Case{"broken", ""}, Case{"../secret", "not a model name"}}) {
    SCOPED_TRACE(c.name);
    // The callback holds a reference to this local counter, so the queue must be drained before
    // the loop body ends.
    int answers = 0;
    auto expectNull = [&](gfx::NodePtr n) {
      EXPECT_FALSE(n);
      ++answers;
    };
    cache.copy(c.name, expectNull);
    cache.copy(c.name, expectNull);
    queue.runUntilIdle();
    EXPECT_EQ(cache.state(c.name), ModelCache::State::Failed);
    EXPECT_NE(cache.error(c.name).find(c.error), std::string::npos) << cache.error(c.name);

    // Even once the file would be there, the name is not loaded again.
    files["models/" + std::string(c.name) + ".glb"] = kartModel();
    cache.copy(c.name, expectNull);
    queue.runUntilIdle();
    EXPECT_EQ(answers, 3);
  }
  // Each case asks three times, twice before the queue runs and once after the failure. Those nine
  // requests start three loads, one per name, and the rejected name counts as well.
  EXPECT_EQ(cache.loadsStarted(), 3);
  EXPECT_EQ(reads.count("secret.glb"), 0u);
}

TEST_F(ModelCacheTest, LoadsOnTheWorkerAndAnswersOnTheQueue) {
  gfx::NodePtr result;
  std::thread::id answeredOn;
  {
    // Declared before the cache, so the cache is destroyed first and never outlives the worker it
    // was given.
    LoadWorker worker;
    ModelCache cache(content(), queue, worker.runner());
    cache.copy("kart-a", [&](gfx::NodePtr n) {
      result = n;
      answeredOn = std::this_thread::get_id();
    });
    // The load ends on another thread at an unknown moment, so draining the queue once could come
    // too early. Polling picks up the answer whenever it is posted, and the deadline stops a lost
    // answer from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!result && std::chrono::steady_clock::now() < deadline) {
      queue.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_TRUE(result);
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST_F(ModelCacheTest, ACacheGoneBeforeItsLoadFinishesAnswersNobody) {
  bool answered = false;
  {
    ModelCache cache(content(), queue);
    cache.copy("kart-a", [&](gfx::NodePtr) { answered = true; });
  }
  // Whatever the destroyed cache left in the queue runs here. The flag lives outside the inner
  // block, so even a wrong late call would write to a live variable and be noticed.
  queue.runUntilIdle();
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace gltf
