// Antialiasing of the window's frame: on a software rasterizer the frame is drawn once per pixel
// and its edges are smoothed on the way to the window; flat areas keep their exact colour.
#include <epoxy/gl.h>

#include <set>
#include <vector>

#include "platform/gfx/gl_state.h"
#include "tests/platform/gfx/render_fixture.h"

namespace gfx::testing {
namespace {

class EdgeFilterTest : public RenderTest {
 protected:
  // Draws a white square turned 20° on black into the window's framebuffer and reads the red
  // channel back (bottom row first).
  std::vector<int> drawToWindow(RendererSettings settings) {
    renderer = std::make_unique<Renderer>(settings);
    EXPECT_TRUE(renderer->error().empty()) << renderer->error();
    scene.backgroundColor = glm::vec3(0.0f);
    auto square = Node::mesh(wallQuad(4.0f), unlit(glm::vec3(1.0f)));
    square->rotation.z = 0.35f;
    scene.root->add(square);
    camera.position = glm::vec3(0, 0, 8);
    camera.lookAt(glm::vec3(0));
    renderer->setSize(kSize, kSize);
    renderer->setDrawableSize(kSize, kSize);
    renderer->render(scene, camera);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::vector<std::uint8_t> rgba(kSize * kSize * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<int> red(kSize * kSize);
    for (std::size_t i = 0; i < red.size(); ++i) red[i] = rgba[i * 4];
    return red;
  }
  static constexpr int kSize = 64;
};

TEST_F(EdgeFilterTest, SoftwareFramesAreSmoothedInsteadOfMultisampled) {
  const std::vector<int> hard = drawToWindow({.antialias = false});
  EXPECT_FALSE(renderer->edgeFiltered());
  const std::vector<int> smooth = drawToWindow({});
  EXPECT_EQ(renderer->edgeFiltered(), softwareRasterizer());

  // Without antialiasing the picture has two colours only; antialiased, the square's slanted
  // edges get steps in between, while inside and outside stay exactly as they were.
  EXPECT_EQ(std::set<int>(hard.begin(), hard.end()).size(), 2u);
  const int inside = hard[(kSize / 2) * kSize + kSize / 2], outside = hard[0];
  EXPECT_GT(inside, outside + 100);
  int between = 0;
  for (std::size_t i = 0; i < smooth.size(); ++i) {
    if (smooth[i] > outside + 10 && smooth[i] < inside - 10) ++between;
  }
  EXPECT_GT(between, 20);
  EXPECT_EQ(smooth[(kSize / 2) * kSize + kSize / 2], inside);
  EXPECT_EQ(smooth[0], outside);
  EXPECT_EQ(smooth[kSize * kSize - 1], outside);
}

// A frame drawn at a lower pixel ratio is smoothed at its own size and then scaled to the window:
// the same picture fills the whole window, with the square where it was and about as large.
TEST_F(EdgeFilterTest, AFrameDrawnSmallerIsScaledUpToFillTheWindow) {
  const std::vector<int> full = drawToWindow({});
  const std::vector<int> half = drawToWindow({.pixelRatio = 0.5f});
  ASSERT_EQ(renderer->targetWidth(), kSize / 2);
  auto inked = [](const std::vector<int>& red, glm::vec2& centroid) {
    int count = 0;
    centroid = glm::vec2(0.0f);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (red[y * kSize + x] < 128) continue;
        ++count;
        centroid += glm::vec2(x, y);
      }
    }
    centroid /= static_cast<float>(count > 0 ? count : 1);
    return count;
  };
  glm::vec2 fullCentre, halfCentre;
  const int fullArea = inked(full, fullCentre), halfArea = inked(half, halfCentre);
  EXPECT_NEAR(halfArea, fullArea, fullArea / 10);
  EXPECT_NEAR(halfCentre.x, fullCentre.x, 1.0f);
  EXPECT_NEAR(halfCentre.y, fullCentre.y, 1.0f);
  EXPECT_EQ(half[(kSize / 2) * kSize + kSize / 2], full[(kSize / 2) * kSize + kSize / 2]);
  EXPECT_EQ(half[0], full[0]);
  EXPECT_EQ(half[kSize * kSize - 1], full[kSize * kSize - 1]);
}

}  // namespace
}  // namespace gfx::testing
