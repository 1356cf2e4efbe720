// The painted faces of the item boxes and boost pads. The simulation never paints: whoever
// shows the race hands them in (see race/art/painted_item_textures.h); without them the boxes
// and pads are plain colours, which is all a headless race needs.
#pragma once

#include <functional>
#include <memory>

#include "platform/gfx/scene.h"

namespace race {

struct ItemTextures {
  std::shared_ptr<gfx::Texture> boxFace;  // 128 x 128
  std::shared_ptr<gfx::Texture> pad;      // 128 x 256
};

// Paints a fresh set; called once for every circuit that is loaded.
using PaintItemTextures = std::function<ItemTextures()>;

}  // namespace race
