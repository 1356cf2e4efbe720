// The painted textures of the sky: a circuit's gradient behind everything, the glows of the sun
// disc and of the disc under the kart in the menu, and the puff every cloud shows. The world
// paints nothing itself: whoever shows it hands these in (world/view/painted_sky.h); without
// them the sky is its plain colour and the sprites are untextured, which is all a headless race
// needs.
#pragma once

#include <functional>
#include <memory>

#include "platform/gfx/scene.h"
#include "world/track.h"

namespace world {

struct SkyTextures {
  // The 2 x 256 sky gradient of a circuit, top colour on the top row.
  std::function<std::shared_ptr<gfx::Texture>(const TrackDef& def)> sky;
  // A 128 x 128 radial glow: `inner` out to a quarter of the radius, fading to `outer` at the edge.
  std::function<std::shared_ptr<gfx::Texture>(const char* inner, const char* outer)> glow;
  // The 128 x 128 puff used by every cloud.
  std::function<std::shared_ptr<gfx::Texture>()> cloud;
};

}  // namespace world
