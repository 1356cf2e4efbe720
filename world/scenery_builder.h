// Dresses a circuit with its props: fences, barriers, trees, the start gantry, grandstands,
// tents, flags, light posts on night circuits and banner towers. The group joins the scene at
// once and fills as the models arrive; `done(ok)` follows when the last prop is in. ok is false
// when some model could not be loaded (the props of the other models are still placed).
#pragma once

#include <functional>

#include "platform/gfx/scene.h"
#include "world/model_source.h"
#include "world/track.h"

namespace world {

// The gantry is this much wider than the road, and squashed in height by this factor.
inline constexpr float kGantryExtraWidth = 4.0f;
inline constexpr float kGantryHeightFactor = 0.9f;
// From this far off (metres from the camera) the fence is drawn with its plainer version: in a
// window 800 pixels high a post is about two pixels wide there, and its bevels under half of one.
inline constexpr float kFenceDetailDistance = 40.0f;

// Returns the scenery group, already added to `parent`. The builder keeps no reference to
// `track`: what it needs is planned before this returns.
gfx::NodePtr buildScenery(const Track& track, gfx::Node& parent, ModelSource& models,
                          std::function<void(bool ok)> done);

// Fits a copy of the gantry model over the start line: centred on the origin in x and z, standing
// on y = 0, inside a wrapper scaled to `roadWidth` + 4 across, turned to face oncoming karts and
// placed at `start`. Returns the wrapper.
gfx::NodePtr fitGantry(const gfx::NodePtr& model, float roadWidth, const TrackSample& start);

}  // namespace world
