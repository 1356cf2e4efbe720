// A circuit without a window for the benchmarks: a manual clock and task queue, a seeded random
// source, the real world scene and track loader, and a model source with no models (every copy
// fails on the next turn of the queue), so karts drive without bodies and nothing loads glTF.
#pragma once

#include "platform/app/clock.h"
#include "platform/app/task_queue.h"
#include "race/game.h"
#include "race/items_on_track.h"
#include "race/loader_stage.h"
#include "world/model_source.h"
#include "world/track_loader.h"
#include "world/world_scene.h"

namespace bench {

class NoModels final : public world::ModelSource {
 public:
  explicit NoModels(platform::TaskQueue& tasks) : tasks_(tasks) {}
  void copy(const std::string&, CopyDone done) override {
    tasks_.post([done = std::move(done)] { done(nullptr); });
  }

 private:
  platform::TaskQueue& tasks_;
};

struct HeadlessCircuit {
  platform::ManualClock clock;
  platform::TaskQueue tasks{clock};
  race::SeededRandom random{17};
  NoModels models{tasks};
  world::WorldScene scene{false, 1.0f};
  world::TrackLoader loader{scene, models, tasks, {race::ItemsOnTrack::factory(random), {}}};
  race::LoaderStage stage{loader};

  // What a game on this circuit is built with.
  race::GameDeps gameDeps(race::GameHooks hooks = {}) {
    return race::GameDeps{
        tasks, clock,   stage, models, nullptr, scene.scene.root.get(), race::ViewObjects::of(scene, 1.0f),
        hooks, &random, false};
  }
};

}  // namespace bench
