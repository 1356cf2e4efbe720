// Generated textures: a routine paints a Canvas, which becomes a repeating sRGB texture with
// anisotropic filtering of 4 and the image's top row at v = 1. `speckle` scatters small
// translucent rectangles over a surface to give flat colours a grainy, hand-painted look.
#pragma once

#include <functional>
#include <memory>
#include <random>

#include "platform/canvas/canvas.h"
#include "platform/gfx/scene.h"

namespace canvas {

// The pixels of a canvas as a texture: sRGB, repeating, anisotropy 4, top row at v = 1, and no
// CPU copy kept once the renderer has drawn it (`keepPixels` false).
std::shared_ptr<gfx::Texture> textureFromCanvas(const Canvas& canvas);

// Makes a width x height canvas, lets `draw` paint it and returns it as a texture.
std::shared_ptr<gfx::Texture> canvasTexture(int width, int height, const std::function<void(Canvas&)>& draw);

// Draws `count` rectangles; for each, five uniform numbers r1..r5 in [0, 1) are drawn in this
// order: fill black (white when `light`) at alpha r1 * maxAlpha, corner (r2 * w, r3 * h), size
// (1 + 2 * r4) by (1 + 2 * r5) pixels. Leaves the fill style and global alpha as they were.
void speckle(Canvas& canvas, double w, double h, int count, double maxAlpha, bool light, std::mt19937& random);

}  // namespace canvas
