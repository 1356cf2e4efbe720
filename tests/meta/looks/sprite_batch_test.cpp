// The sprite batch in a real (hidden) window: sprites land where, how big, how turned and how
// opaque the layer says, in one draw call, and a hidden layer draws nothing. Skipped where no
// display or GL 3.3 context is available.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numbers>
#include <string>

#include "meta/looks/particle_overlay.h"
#include "platform/app/clock.h"
#include "platform/gfx/gl_window.h"
#include "platform/gfx/sprite_batch.h"

namespace gfx {
namespace {

constexpr int kSize = 100;

class SpriteBatchTest : public ::testing::Test {
 protected:
  std::unique_ptr<GlWindow> window;
  GLuint fbo = 0, colour = 0;

  void SetUp() override {
    std::string error;
    window = GlWindow::open({.width = kSize, .height = kSize, .title = "sprites"}, &error);
    if (!window) GTEST_SKIP() << "no display or GL 3.3 context: " << error;
    // An off-screen framebuffer, so the result does not depend on a visible window.
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    clear();
  }
  void TearDown() override {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colour) glDeleteRenderbuffers(1, &colour);
    window.reset();
  }
  void clear() {
    glViewport(0, 0, kSize, kSize);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // (x, y) with y down, as the layer measures.
  std::array<int, 3> pixel(int x, int y) {
    unsigned char p[4];
    glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
  }

  // Two cells of 48: the first red over green (top half red), the second all blue.
  static SpriteLayer twoCells() {
    SpriteLayer layer;
    layer.cellSize = 48;
    layer.cellCount = 2;
    layer.atlasVersion = 1;
    layer.viewWidth = layer.viewHeight = kSize;
    layer.visible = true;
    layer.atlas.resize(48 * 96 * 4);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 96; ++x) {
        std::uint8_t* p = &layer.atlas[(y * 96 + x) * 4];
        p[3] = 255;
        if (x >= 48)
          p[2] = 255;
        else
          (y < 24 ? p[0] : p[1]) = 255;
      }
    return layer;
  }
};

TEST_F(SpriteBatchTest, DrawsTurnedScaledFadedSpritesInOneCall) {
  SpriteBatch batch;
  ASSERT_TRUE(batch.init());
  SpriteLayer layer = twoCells();
  layer.sprites = {
      {25, 25, 10, 0, 1, 0}, {75, 25, 10, static_cast<float>(std::numbers::pi / 2), 1, 0}, {50, 75, 12, 0, 0.5f, 1}};
  batch.draw(layer, kSize, kSize);
  EXPECT_EQ(batch.lastDrawCalls(), 1);
  EXPECT_EQ(pixel(25, 20), (std::array<int, 3>{255, 0, 0})) << "upright: red on top";
  EXPECT_EQ(pixel(25, 30), (std::array<int, 3>{0, 255, 0}));
  // A quarter turn goes from +x towards +y (clockwise on screen): the top comes to the right.
  EXPECT_EQ(pixel(80, 25), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(pixel(70, 25), (std::array<int, 3>{0, 255, 0}));
  EXPECT_NEAR(pixel(50, 75)[2], 128, 2) << "half opacity over black";
  EXPECT_EQ(pixel(50, 75)[0], 0);
  EXPECT_EQ(pixel(25, 40), (std::array<int, 3>{0, 0, 0})) << "outside the 20 px square";
  EXPECT_EQ(pixel(64, 75), (std::array<int, 3>{0, 0, 0}));

  // Hidden: nothing drawn.
  clear();
  layer.visible = false;
  batch.draw(layer, kSize, kSize);
  EXPECT_EQ(batch.lastDrawCalls(), 0);
  EXPECT_EQ(pixel(25, 20), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SpriteBatchTest, ShowsTheOverlaysSnowScaledToTheFramebuffer) {
  platform::ManualClock clock;
  meta::ParticleOverlay fx(clock, false);
  fx.size(400, 300);  // layout pixels, drawn onto a framebuffer of another size
  fx.set("snow", {"#5b8fd6", "#1c2f5c", "#ffffff", "#ffffff", "#ffffff"});
  ASSERT_EQ(fx.particles().size(), 5u);
  clock.advanceMs(16);
  fx.frame(clock.monotonicMs());
  SpriteBatch batch;
  ASSERT_TRUE(batch.init());
  batch.draw(fx.layer(), kSize, kSize);
  EXPECT_EQ(batch.lastDrawCalls(), 1);
  // Every snowflake lights the place its centre maps to.
  int checked = 0;
  for (const SpriteInstance& s : fx.layer().sprites) {
    const int x = static_cast<int>(s.x / 400 * kSize), y = static_cast<int>(s.y / 300 * kSize);
    if (x < 1 || y < 1 || x >= kSize - 1 || y >= kSize - 1) continue;
    EXPECT_GT(pixel(x, y)[0], 60) << "flake at " << s.x << "," << s.y;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace gfx
