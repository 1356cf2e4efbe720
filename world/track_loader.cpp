/*
 * Swaps circuits in two stages. The old world is taken down and the new track and surfaces go up
 * at once; prop boxes, items and minimap wait for the scenery callback. Callers queue in waiting_
 * meanwhile, and a generation number exposes outdated callbacks.
 */
#include "world/track_loader.h"

#include "world/scenery_builder.h"

namespace world {

TrackLoader::TrackLoader(WorldScene& world, ModelSource& models, platform::TaskQueue& queue, TrackLoaderHooks hooks)
    : world_(world), models_(models), queue_(queue), hooks_(std::move(hooks)) {}

// Posts the answer instead of calling it, so a caller's done does not run inside load itself.
void TrackLoader::complete(Done done, bool ok) {
  if (!done) return;
  queue_.post([done = std::move(done), ok] { done(ok); });
}

void TrackLoader::load(int index, TrackVariant variant, Done done) {
  const auto& defs = trackDefs();
  if (index < 0 || index >= static_cast<int>(defs.size())) {
    complete(std::move(done), false);
    return;
  }
  if (index == loadedIndex_ && variant == loadedVariant_ && track_) {
    // Already there, or on its way: wait for the load in progress if there is one.
    if (!waiting_.empty()) {
      waiting_.push_back(std::move(done));
    } else {
      complete(std::move(done), true);
    }
    return;
  }

  // A load still in progress is replaced: its callers learn that it did not finish.
  for (auto& w : waiting_) complete(std::move(w), false);
  waiting_.clear();
  // Loading 0 and then 1 gives generations 1 and 2, so finish ignores a callback that still
  // carries 1.
  const std::uint64_t generation = ++generation_;

  if (surfaces_) surfaces_->removeFromParent();
  if (scenery_) scenery_->removeFromParent();
  if (items_) {
    if (auto g = items_->group()) g->removeFromParent();
  }
  // Items were made from a reference to the track, so they go before it.
  items_.reset();
  scenery_.reset();
  propBoxes_.clear();
  surfaces_.reset();
  track_.reset();

  const TrackDef& def = defs[static_cast<std::size_t>(index)];
  loadedIndex_ = index;
  loadedVariant_ = variant;
  world_.applyLook(def, variant);

  track_ = std::make_unique<Track>(def, variant);
  if (hooks_.makeSurfaces) surfaces_ = hooks_.makeSurfaces(*track_);
  if (surfaces_) world_.scene.root->add(surfaces_);

  // An empty done is queued too, because a non-empty list is what marks a load in progress.
  waiting_.push_back(std::move(done));
  // Expires with the loader, so a late callback returns before it touches this.
  std::weak_ptr<bool> alive = alive_;
  scenery_ = buildScenery(*track_, *world_.scene.root, models_, [this, alive, generation](bool ok) {
    if (alive.expired()) return;
    finish(generation, ok);
  });
}

void TrackLoader::finish(std::uint64_t generation, bool ok) {
  if (generation != generation_) return;  // replaced by a later load; its callers were told
  if (scenery_) propBoxes_ = world::propBoxes(*scenery_);
  if (hooks_.makeItems) {
    items_ = hooks_.makeItems(*track_);
    if (items_) {
      if (auto g = items_->group()) world_.scene.root->add(g);
    }
  }
  if (hooks_.rebuildMinimap) hooks_.rebuildMinimap(*track_);
  // Emptied before the answers are posted, so loading() is already false when they run.
  std::vector<Done> waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& w : waiting) complete(std::move(w), ok);
}

}  // namespace world
