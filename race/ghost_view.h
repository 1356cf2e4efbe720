// What the player sees of a ghost: the recorded kart's own model, see-through, without shadow,
// smoke or sparks, placed every frame where the ghost was at that moment of the race.
//
// The view drives a kart of its own that no race ever steps (a puppet), so the model, wheels,
// drift slide and boost flame behave exactly as KartView shows a real kart; nothing of it is
// in the game's kart list, so nothing touches, counts or hears a ghost.
#pragma once

#include <functional>
#include <memory>

#include "platform/gfx/scene.h"
#include "race/ghost.h"
#include "race/kart.h"
#include "race/kart_view.h"
#include "race/random_source.h"
#include "world/model_source.h"

namespace race {

class GhostView {
 public:
  static constexpr float kOpacity = 0.5f;

  GhostView(std::shared_ptr<const Ghost> ghost, RandomSource& random);
  GhostView(const GhostView&) = delete;
  GhostView& operator=(const GhostView&) = delete;

  // Loads the ghost's kart model; `done` runs when it has arrived (the view must live until then).
  void load(world::ModelSource& models, std::function<void(bool ok)> done);
  // Makes an attached model see-through and shadowless, in the ghost's paint and trail.
  void attachModel(const gfx::NodePtr& model);

  // Places the kart where the ghost was at race time `raceT`; `dt` steps the wheels and flame.
  void show(double raceT, float dt);

  void addTo(gfx::Node& parent) const { parent.add(view_.root); }
  void removeFrom(gfx::Node& parent) const { parent.remove(view_.root); }

  const Ghost& ghost() const { return *ghost_; }
  const Kart& puppet() const { return puppet_; }
  const KartView& kartView() const { return view_; }

 private:
  std::shared_ptr<const Ghost> ghost_;
  Kart puppet_;
  KartView view_;
  std::size_t hint_ = 0;
};

}  // namespace race
