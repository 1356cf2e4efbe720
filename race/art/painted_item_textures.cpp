/*
 * Paints both item textures in code: each painter draws on its own canvas inside a callback, then
 * a shared helper switches repeating off, and the entry point returns the pair, box face first.
 */
#include "race/art/painted_item_textures.h"

#include "platform/canvas/canvas_texture.h"

namespace race {

namespace {

// Changes the texture in place and hands the same pointer back, so it can wrap a creation call;
// `t` must not be null.
std::shared_ptr<gfx::Texture> clamped(std::shared_ptr<gfx::Texture> t) {
  t->repeat = false;
  return t;
}

std::shared_ptr<gfx::Texture> boxFaceTexture(PangoFontMap* fonts) {
  return clamped(canvas::canvasTexture(128, 128, [fonts](canvas::Canvas& c) {
    auto g = canvas::Gradient::linear(0, 0, 128, 128);
    g.addColorStop(0, "#ffe680").addColorStop(0.5, "#ff7ad9").addColorStop(1, "#6bd3ff");
    c.setFillStyle(g);
    c.fillRect(0, 0, 128, 128);
    c.setStrokeStyle("rgba(255,255,255,.9)");
    c.setLineWidth(10);
    c.strokeRect(5, 5, 118, 118);
    c.setFillStyle("#fff");
    c.setFontMap(fonts);
    c.setFont("700 86px Fredoka, sans-serif");
    c.setTextAlign(canvas::TextAlign::Center);
    c.setTextBaseline(canvas::TextBaseline::Middle);
    c.fillText("?", 64, 70);
  }));
}

std::shared_ptr<gfx::Texture> padTexture() {
  return clamped(canvas::canvasTexture(128, 256, [](canvas::Canvas& c) {
    c.setFillStyle("#ff8a1a");
    c.fillRect(0, 0, 128, 256);
    c.setFillStyle("#ffe14a");
    for (int stripe = 0; stripe < 4; ++stripe) {
      // The stripes start 64 apart; the last, from 192, ends at 254 of 256.
      const double y0 = 64.0 * stripe;
      c.beginPath();
      c.moveTo(16, y0 + 50);
      c.lineTo(64, y0 + 10);
      c.lineTo(112, y0 + 50);
      c.lineTo(112, y0 + 62);
      c.lineTo(64, y0 + 26);
      c.lineTo(16, y0 + 62);
      c.closePath();
      c.fill();
    }
  }));
}

}  // namespace

ItemTextures paintedItemTextures(PangoFontMap* fonts) { return {boxFaceTexture(fonts), padTexture()}; }

}  // namespace race
