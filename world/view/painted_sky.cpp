/*
 * Paints the sky gradient, the glow and the cloud puff on small canvases and bundles the three
 * painters as callbacks. Each call paints a new texture with repeating switched off.
 */
#include "world/view/painted_sky.h"

#include "platform/canvas/canvas_texture.h"

namespace world {

SkyTextures paintedSky() { return {skyTexture, glowTexture, cloudTexture}; }

std::shared_ptr<gfx::Texture> skyTexture(const TrackDef& def) {
  auto texture = canvas::canvasTexture(2, 256, [&](canvas::Canvas& c) {
    auto gradient = canvas::Gradient::linear(0, 0, 0, 256);
    gradient.addColorStop(0, def.sky[0]).addColorStop(1, def.sky[1]);
    c.setFillStyle(gradient);
    c.fillRect(0, 0, 2, 256);
  });
  // With repeating on, filtering at the top edge could blend in the bottom colour.
  texture->repeat = false;
  return texture;
}

std::shared_ptr<gfx::Texture> glowTexture(const char* inner, const char* outer) {
  auto texture = canvas::canvasTexture(128, 128, [&](canvas::Canvas& c) {
    auto gradient = canvas::Gradient::radial(64, 64, 0, 64, 64, 64);
    // The radius is 64, so `inner` holds for 16 pixels; the corners lie beyond the last stop and
    // take `outer`.
    gradient.addColorStop(0, inner).addColorStop(0.25, inner).addColorStop(1, outer);
    c.setFillStyle(gradient);
    c.fillRect(0, 0, 128, 128);
  });
  texture->repeat = false;
  return texture;
}

std::shared_ptr<gfx::Texture> cloudTexture() {
  auto texture = canvas::canvasTexture(128, 128, [](canvas::Canvas& c) {
    // Centre x, centre y and radius: together they span x 10 to 118 and y 20 to 108, inside the
    // 128-pixel square.
    const double puffs[4][3] = {{40, 70, 30}, {64, 56, 36}, {90, 70, 28}, {64, 78, 30}};
    for (const auto& p : puffs) {
      auto gradient = canvas::Gradient::radial(p[0], p[1], 0, p[0], p[1], p[2]);
      gradient.addColorStop(0, "rgba(255,255,255,.95)").addColorStop(1, "rgba(255,255,255,0)");
      c.setFillStyle(gradient);
      c.fillRect(0, 0, 128, 128);
    }
  });
  texture->repeat = false;
  return texture;
}

}  // namespace world
