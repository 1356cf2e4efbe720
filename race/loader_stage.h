// The world's track loader as the game's circuit stage. The loader must have been made with
// ItemsOnTrack::factory, so the items it holds are the race's own.
#pragma once

#include "race/circuit_stage.h"
#include "race/items_on_track.h"
#include "world/track_loader.h"

namespace race {

class LoaderStage final : public CircuitStage {
 public:
  explicit LoaderStage(world::TrackLoader& loader) : loader_(loader) {}

  void loadTrack(int index, world::TrackVariant variant, std::function<void(bool ok)> done) override {
    loader_.load(index, variant, std::move(done));
  }
  int loadedIndex() const override { return loader_.loadedIndex(); }
  world::TrackVariant loadedVariant() const override { return loader_.loadedVariant(); }
  const world::Track* track() const override { return loader_.track(); }
  ItemField* items() const override {
    auto* items = dynamic_cast<ItemsOnTrack*>(loader_.items());
    return items ? &items->field : nullptr;
  }
  ItemFieldView* itemView() const override {
    auto* items = dynamic_cast<ItemsOnTrack*>(loader_.items());
    return items ? &items->view : nullptr;
  }
  std::span<const world::PropBox> props() const override { return loader_.propBoxes(); }

 private:
  world::TrackLoader& loader_;
};

}  // namespace race
