// The sky's textures painted on a canvas: the gradient of a circuit, the radial glows and the
// cloud puff of four overlapping radial gradients.
#pragma once

#include <memory>

#include "platform/gfx/scene.h"
#include "world/sky_textures.h"
#include "world/track.h"

namespace world {

// The painters below, as the world scene takes them.
SkyTextures paintedSky();

std::shared_ptr<gfx::Texture> skyTexture(const TrackDef& def);
std::shared_ptr<gfx::Texture> glowTexture(const char* inner, const char* outer);
std::shared_ptr<gfx::Texture> cloudTexture();

}  // namespace world
