// The item field's materials and the rocket model.
#pragma once

#include <memory>

#include "platform/gfx/scene.h"
#include "race/item_textures.h"

namespace race::item_art {

std::shared_ptr<gfx::Material> boxMaterial(const ItemTextures& textures);
std::shared_ptr<gfx::Material> padMaterial(const ItemTextures& textures);
std::shared_ptr<gfx::Material> slickMaterial();

// A new rocket along its local +z: body, red nose ahead, glowing exhaust behind.
gfx::NodePtr rocketModel();

}  // namespace race::item_art
