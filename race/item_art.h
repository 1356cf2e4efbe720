// The item field's generated textures, materials and the rocket model.
#pragma once

#include <memory>

#include "platform/gfx/scene.h"

namespace race::item_art {

// 128 x 128: a diagonal gradient with a white frame and a "?".
std::shared_ptr<gfx::Texture> boxFaceTexture();
// 128 x 256: orange with four yellow chevrons pointing to the top.
std::shared_ptr<gfx::Texture> padTexture();

std::shared_ptr<gfx::Material> boxMaterial();
std::shared_ptr<gfx::Material> padMaterial();
std::shared_ptr<gfx::Material> slickMaterial();

// A new rocket along its local +z: body, red nose ahead, glowing exhaust behind.
gfx::NodePtr rocketModel();

}  // namespace race::item_art
