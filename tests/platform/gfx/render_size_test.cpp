// The drawing resolution of a huge window: capped by the display's size and by what the driver
// can draw into, shape kept, and untouched for ordinary windows.
#include "platform/gfx/render_size.h"

#include <epoxy/gl.h>

#include "tests/platform/gfx/render_fixture.h"

namespace gfx::testing {
namespace {

TEST(RenderSize, FitScaleKeepsShapeWithinTheLimit) {
  struct Case {
    float w, h, scale;
    PixelLimit limit;
    float expected;
  };
  const Case cases[] = {
      {1100, 800, 1.0f, {1920, 1080}, 1.0f},     // fits: unchanged
      {1100, 800, 2.0f, {1920, 1080}, 1.35f},    // 800 × 1.35 = 1080
      {8000, 8000, 1.0f, {1920, 1080}, 0.135f},  // the display's height bounds it
      {8000, 100, 1.5f, {0, 0}, 1.5f},           // no limit
      {8000, 100, 1.0f, {4096, 0}, 0.512f},      // one side limited
      {0, 800, 1.0f, {1920, 1080}, 1.0f},        // nothing to draw: left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.scale);
    EXPECT_NEAR(fitScale(c.w, c.h, c.scale, c.limit), c.expected, 1e-4f);
  }
  const PixelLimit both = tighter({1920, 0}, {4096, 1080});
  EXPECT_EQ(both.width, 1920);
  EXPECT_EQ(both.height, 1080);
}

class RenderTargetCap : public RenderTest {};

TEST_F(RenderTargetCap, HugeWindowDrawsAtMostTheDisplayOrTheDriverLimit) {
  renderer = std::make_unique<Renderer>(RendererSettings{.pixelRatio = 2.0f});
  renderer->setSize(8000, 8000);
  renderer->setSizeLimit({1920, 1080});
  EXPECT_EQ(renderer->targetWidth(), 1080);
  EXPECT_EQ(renderer->targetHeight(), 1080);

  // Without a display limit the driver's still holds.
  GLint maxTexture = 0, maxRenderbuffer = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  renderer->setSizeLimit({});
  renderer->setSize(100000, 50);
  EXPECT_LE(renderer->targetWidth(), std::min(maxTexture, maxRenderbuffer));

  // An ordinary window is drawn at its size times the pixel ratio.
  renderer->setSize(550, 400);
  renderer->setSizeLimit({1920, 1080});
  EXPECT_EQ(renderer->targetWidth(), 1100);
  EXPECT_EQ(renderer->targetHeight(), 800);

  // And a capped frame is still drawn and shown.
  renderer->setSize(8000, 8000);
  renderer->render(scene, camera);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace gfx::testing
