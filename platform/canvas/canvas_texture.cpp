/*
 * Turns a painted canvas into a texture and scatters grain over a canvas. A routine paints a
 * temporary Canvas, its straight RGBA bytes are copied out, and the flags set beside them tell the
 * later upload how to filter, wrap and flip the image.
 */
#include "platform/canvas/canvas_texture.h"

namespace canvas {

std::shared_ptr<gfx::Texture> textureFromCanvas(const Canvas& canvas) {
  auto texture = std::make_shared<gfx::Texture>();
  texture->width = canvas.width();
  texture->height = canvas.height();
  texture->rgba = canvas.rgba();
  texture->srgb = true;
  texture->repeat = true;
  texture->flipY = true;
  texture->anisotropy = 4;
  // GpuCache::texture frees `rgba` after the upload, so a second upload needs fresh pixels as well
  // as a new version.
  texture->keepPixels = false;
  return texture;
}

std::shared_ptr<gfx::Texture> canvasTexture(int width, int height, const std::function<void(Canvas&)>& draw) {
  Canvas canvas(width, height);
  if (draw) draw(canvas);
  return textureFromCanvas(canvas);
}

void speckle(Canvas& canvas, double w, double h, int count, double maxAlpha, bool light, std::mt19937& random) {
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  canvas.save();
  canvas.setGlobalAlpha(1.0);
  const double shade = light ? 1.0 : 0.0;
  for (int k = 0; k < count; ++k) {
    // The numbers are drawn in separate statements because C++ leaves the evaluation order of
    // function arguments unspecified; drawn inside the calls, they could swap roles.
    const double r1 = uniform(random);
    const double r2 = uniform(random);
    const double r3 = uniform(random);
    const double r4 = uniform(random);
    const double r5 = uniform(random);
    canvas.setFillRgba(shade, shade, shade, r1 * maxAlpha);
    canvas.fillRect(r2 * w, r3 * h, 1.0 + 2.0 * r4, 1.0 + 2.0 * r5);
  }
  canvas.restore();
}

}  // namespace canvas
