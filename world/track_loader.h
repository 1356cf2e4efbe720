// Switches the world to another circuit: the sky, fog and lights of its definition, a new Track
// with its surfaces, its scenery and its item field, then the minimap outline. They are replaced
// together and the previous ones leave the scene first. Loading the circuit that is already loaded changes
// nothing, so a restart keeps the item field with its slicks, rockets and box timers.
//
// The item field belongs to the race layer; the loader makes it through a factory and only needs
// its scene group (TrackItems). Completions run on the interface thread through the task queue.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/app/task_queue.h"
#include "platform/gfx/scene.h"
#include "world/model_source.h"
#include "world/prop_bounds.h"
#include "world/track.h"
#include "world/world_scene.h"

namespace world {

// What the race layer puts on a circuit (boxes, pads, slicks, rockets), seen from the loader.
class TrackItems {
 public:
  virtual ~TrackItems() = default;
  virtual gfx::NodePtr group() = 0;
};

struct TrackLoaderHooks {
  // Makes the item field of a freshly built track.
  std::function<std::unique_ptr<TrackItems>(Track& track)> makeItems = {};
  // Redraws the minimap's outline of the track.
  std::function<void(const Track& track)> rebuildMinimap = {};
  // Makes the surfaces a freshly built track shows (world/view/track_surfaces.h); none without.
  std::function<gfx::NodePtr(const Track& track)> makeSurfaces = {};
};

class TrackLoader {
 public:
  using Done = std::function<void(bool ok)>;

  TrackLoader(WorldScene& world, ModelSource& models, platform::TaskQueue& queue, TrackLoaderHooks hooks);

  // Loads circuit `index` (0 to 2); `done` runs on the task queue once the world shows it. ok is
  // false for an index outside the table (nothing changes), when a prop model failed to load (the
  // circuit is still complete without it), or when a later load replaced this one first.
  // A variant other than the last one loaded is a new circuit: loaded afresh.
  void load(int index, TrackVariant variant, Done done = {});
  void load(int index, Done done = {}) { load(index, TrackVariant::normal, std::move(done)); }

  int loadedIndex() const { return loadedIndex_; }
  TrackVariant loadedVariant() const { return loadedVariant_; }
  bool loading() const { return !waiting_.empty(); }
  Track* track() const { return track_.get(); }
  gfx::NodePtr surfaces() const { return surfaces_; }
  gfx::NodePtr scenery() const { return scenery_; }
  // Where the loaded circuit's props stand; empty until its scenery is in.
  const std::vector<PropBox>& propBoxes() const { return propBoxes_; }
  TrackItems* items() const { return items_.get(); }

 private:
  void finish(std::uint64_t generation, bool ok);
  void complete(Done done, bool ok);

  WorldScene& world_;
  ModelSource& models_;
  platform::TaskQueue& queue_;
  TrackLoaderHooks hooks_;
  int loadedIndex_ = -1;
  TrackVariant loadedVariant_ = TrackVariant::normal;
  std::unique_ptr<Track> track_;
  gfx::NodePtr surfaces_;
  gfx::NodePtr scenery_;
  std::vector<PropBox> propBoxes_;
  std::unique_ptr<TrackItems> items_;
  std::uint64_t generation_ = 0;
  std::vector<Done> waiting_;  // callers waiting for the load in progress
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace world
