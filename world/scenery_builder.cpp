/*
 * Plans a circuit's props up front, then places them in a chain of asynchronous steps that share
 * one run state. The repeated sets are requested together and counted down; the last one starts
 * the gantry, then the landmarks, the light posts and the banner towers follow in turn. A failed
 * model clears the shared ok flag but does not stop the chain, so the final callback still comes.
 */
#include "world/scenery_builder.h"

#include <cmath>
#include <memory>

#include "world/prop_placement.h"
#include "world/scenery_plan.h"

namespace world {

namespace {

// The state of one builder run, shared by its continuations.
struct SceneryRun {
  // Kept as a reference and used by later steps, so the model source must outlive the run.
  ModelSource& models;
  gfx::NodePtr group;
  SceneryPlan plan;
  float roadWidth = 0.0f;
  TrackSample start;
  bool ok = true;
  std::function<void(bool)> done;
};

using RunPtr = std::shared_ptr<SceneryRun>;

// Places landmarks[index..] one after another, then calls `next`.
void placeLandmarks(const RunPtr& run, const std::vector<Landmark>* landmarks, std::size_t index,
                    std::function<void()> next) {
  if (index >= landmarks->size()) {
    next();
    return;
  }
  const Landmark& l = (*landmarks)[index];
  // The list pointer points into run->plan; capturing run keeps it valid until the copy arrives.
  // Each callback starts the next landmark, so they load one at a time.
  placeSingle(run->models, l.model, l.at, run->group,
              [run, landmarks, index, next = std::move(next)](const gfx::NodePtr& copy) mutable {
                if (!copy) run->ok = false;
                placeLandmarks(run, landmarks, index + 1, std::move(next));
              });
}

void finish(const RunPtr& run) {
  // Moving the callback out releases whatever it captured once this returns; an empty callback is
  // accepted.
  auto done = std::move(run->done);
  if (done) done(run->ok);
}

void placeLightPostsAndBanners(const RunPtr& run) {
  // On a day circuit the list of posts is empty, so placeInstanced loads nothing and goes straight
  // on to the banner towers.
  placeInstanced(run->models, "lightPostLarge", run->plan.lightPosts, run->group, {.castShadows = false},
                 [run](bool ok) {
                   if (!ok) run->ok = false;
                   placeLandmarks(run, &run->plan.bannerTowers, 0, [run] { finish(run); });
                 });
}

void placeGantryAndLandmarks(const RunPtr& run) {
  run->models.copy("overheadLights", [run](const gfx::NodePtr& model) {
    if (model)
      run->group->add(fitGantry(model, run->roadWidth, run->start));
    else
      run->ok = false;
    placeLandmarks(run, &run->plan.landmarks, 0, [run] { placeLightPostsAndBanners(run); });
  });
}

}  // namespace

gfx::NodePtr fitGantry(const gfx::NodePtr& model, float roadWidth, const TrackSample& start) {
  glm::vec3 min, max;
  // propBoxes skips nodes by this name, so changing it would give the gantry boxes again.
  auto wrapper = gfx::Node::group("gantry");
  if (modelBounds(*model, min, max)) {
    // Shifts the model by its measured bounds: an x range of 1 to 3 moves it by -2, and the lowest
    // point lands on y = 0.
    model->position += glm::vec3(-(min.x + max.x) / 2.0f, -min.y, -(min.z + max.z) / 2.0f);
    const float boxWidth = max.x - min.x;
    // A road 14 wide and a model 6 wide give f = 18 / 6 = 3, and a height factor of 2.7. A model
    // with no width keeps its size across.
    const float f = boxWidth > 0.0f ? (roadWidth + kGantryExtraWidth) / boxWidth : 1.0f;
    wrapper->scale = glm::vec3(f, kGantryHeightFactor * f, f);
  }
  wrapper->add(model);
  // The tangent is negated to face against the driving direction: a start heading along +z gives
  // half a turn.
  wrapper->rotation = glm::vec3(0.0f, std::atan2(-start.t.x, -start.t.z), 0.0f);
  wrapper->position = start.p;
  return wrapper;
}

gfx::NodePtr buildScenery(const Track& track, gfx::Node& parent, ModelSource& models,
                          std::function<void(bool ok)> done) {
  auto run = std::make_shared<SceneryRun>(SceneryRun{models, gfx::Node::group("scenery"), planScenery(track),
                                                     track.def.width, track.samples[0], true, std::move(done)});
  parent.add(run->group);

  // The repeated props load together; the landmarks follow once all five sets are in. The fence
  // runs all round the circuit, so most of it is far off in any view: there its plainer version,
  // with a quarter of the faces, stands in for it.
  struct Set {
    const char* model;
    std::vector<Placement>* entries;
    CopyStyle style;
  };
  const Set sets[] = {
      {"fenceStraight", &run->plan.fences, {.castShadows = false, .detailDistance = kFenceDetailDistance}},
      {"barrierRed", &run->plan.barrierRed, {}},
      {"barrierWhite", &run->plan.barrierWhite, {}},
      {"treeLarge", &run->plan.treeLarge, {}},
      {"treeSmall", &run->plan.treeSmall, {}}};
  // The count is complete before the first request, because an empty set calls back at once,
  // inside the loop below.
  auto pending = std::make_shared<int>(static_cast<int>(std::size(sets)));
  for (const Set& set : sets) {
    placeInstanced(models, set.model, *set.entries, run->group, set.style, [run, pending](bool ok) {
      if (!ok) run->ok = false;
      if (--*pending == 0) placeGantryAndLandmarks(run);
    });
  }
  return run->group;
}

}  // namespace world
