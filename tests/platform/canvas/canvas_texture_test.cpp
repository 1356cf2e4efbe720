#include "platform/canvas/canvas_texture.h"

#include <gtest/gtest.h>

namespace canvas {
namespace {

TEST(CanvasTexture, RepeatingSrgbWithTheTopRowFirst) {
  auto texture = canvasTexture(4, 8, [](Canvas& c) {
    c.setFillStyle("#ff0000");
    c.fillRect(0, 0, 4, 1);  // top row
  });
  EXPECT_EQ(texture->width, 4);
  EXPECT_EQ(texture->height, 8);
  ASSERT_EQ(texture->rgba.size(), 4u * 8 * 4);
  EXPECT_TRUE(texture->srgb);
  EXPECT_TRUE(texture->repeat);
  EXPECT_TRUE(texture->flipY);  // the image's top row lies at v = 1
  EXPECT_EQ(texture->anisotropy, 4);
  EXPECT_EQ(texture->rgba[0], 255);
  EXPECT_EQ(texture->rgba[3], 255);
  EXPECT_EQ(texture->rgba[4 * 4 + 3], 0);  // second row untouched
}

TEST(Speckle, DarkensOrLightensWithinBoundsAndRestoresStyle) {
  struct Case {
    bool light;
    const char* base;
  };
  for (const Case& k : {Case{false, "#ffffff"}, Case{true, "#000000"}}) {
    Canvas c(64, 64);
    c.setFillStyle(k.base);
    c.fillRect(0, 0, 64, 64);
    std::mt19937 random(1);
    c.setGlobalAlpha(0.5);
    speckle(c, 32, 16, 400, 1.0, k.light, random);
    EXPECT_DOUBLE_EQ(c.globalAlpha(), 0.5);
    const std::uint32_t base = c.pixel(63, 63);
    int changed = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        if (c.pixel(x, y) == base) continue;
        ++changed;
        // Rectangles start inside w x h and are at most 3 pixels big.
        EXPECT_LT(x, 32 + 3);
        EXPECT_LT(y, 16 + 3);
      }
    EXPECT_GT(changed, 100);
  }
  // The same random sequence gives the same noise.
  Canvas a(32, 32), b(32, 32);
  std::mt19937 ra(9), rb(9);
  speckle(a, 32, 32, 100, 0.5, false, ra);
  speckle(b, 32, 32, 100, 0.5, false, rb);
  EXPECT_EQ(a.rgba(), b.rgba());
}

}  // namespace
}  // namespace canvas
