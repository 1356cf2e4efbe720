// A layer of textured sprites drawn over the 3D view, as plain data: one atlas picture of square
// cells laid side by side, and the sprites of this frame, each a cell drawn as a turned square
// with its own opacity. Whoever fills it needs no GL; SpriteBatch draws it.
#pragma once

#include <cstdint>
#include <vector>

namespace gfx {

struct SpriteInstance {
  float x = 0, y = 0;      // centre, view pixels, y down
  float half = 0;          // half the drawn side, view pixels
  float rotation = 0;      // radians, +x towards +y
  float opacity = 1;       // 0..1
  std::uint32_t cell = 0;  // index of the atlas cell
};

struct SpriteLayer {
  // Premultiplied RGBA bytes, cells of cellSize x cellSize side by side in one row.
  std::vector<std::uint8_t> atlas;
  int cellSize = 0;
  int cellCount = 0;
  std::uint64_t atlasVersion = 0;       // changes whenever the atlas pixels change
  float viewWidth = 1, viewHeight = 1;  // the view the sprite positions are measured in
  bool visible = false;
  std::vector<SpriteInstance> sprites;
};

}  // namespace gfx
