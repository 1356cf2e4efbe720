// Mipmaps made on the CPU: sizes down the chain, averaging in linear light for sRGB colours, and
// a far-away texture in a frame, which shows the whole chain reached the GPU.
#include "platform/gfx/mip_chain.h"

#include "render_fixture.h"

namespace gfx::testing {
namespace {

TEST(MipChain, HalvesEachSideDownToOnePixel) {
  struct Case {
    int width, height, halfWidth, halfHeight;
  };
  const Case cases[] = {{4, 4, 2, 2}, {5, 3, 2, 1}, {1, 6, 1, 3}, {7, 1, 3, 1}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const std::vector<std::uint8_t> src(static_cast<std::size_t>(c.width) * c.height * 4, 40);
    std::vector<std::uint8_t> out;
    halveRgba(src.data(), c.width, c.height, true, out);
    EXPECT_EQ(out.size(), static_cast<std::size_t>(c.halfWidth) * c.halfHeight * 4);
    for (std::uint8_t v : out) EXPECT_EQ(v, 40);  // a flat image stays the same, sRGB or not
  }
}

TEST(MipChain, SrgbColoursAverageAsLightAndAlphaAsItIs) {
  // Black and white texels in a 2 × 2 block: half the light is sRGB 188, not 128. Alpha and
  // plain (linear) textures take the mean of the bytes.
  const std::vector<std::uint8_t> src = {0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0};
  std::vector<std::uint8_t> out;
  halveRgba(src.data(), 2, 2, true, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{188, 188, 188, 128}));
  halveRgba(src.data(), 2, 2, false, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{128, 128, 128, 128}));
}

using MipChainRenderTest = RenderTest;

TEST_F(MipChainRenderTest, AFarCheckerboardShowsItsAverageLight) {
  // A one-texel checkerboard repeated eight times across the quad, so that each pixel covers
  // several texels: it is sampled from the smaller levels, where every texel holds half the
  // light. A chain that did not reach the GPU leaves the texture incomplete (black), and
  // averaging the sRGB bytes would give 128.
  auto checker = std::make_shared<Texture>();
  checker->width = checker->height = 64;
  checker->repeat = true;
  checker->repeatUV = glm::vec2(8.0f);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const std::uint8_t v = (x + y) % 2 ? 255 : 0;
      checker->rgba.insert(checker->rgba.end(), {v, v, v, 255});
    }
  auto material = unlit(glm::vec3(1.0f));
  material->toneMapped = false;
  material->map = checker;
  scene.root->add(Node::mesh(wallQuad(30.0f), material));
  const Image image = draw();
  for (glm::ivec2 p : {glm::ivec2(20, 20), glm::ivec2(32, 32), glm::ivec2(44, 40)}) {
    const glm::ivec4 c = image.at(p.x, p.y);
    EXPECT_NEAR(c.r, 188, 4) << p.x << "," << p.y;
    EXPECT_EQ(c.r, c.g);
  }
}

}  // namespace
}  // namespace gfx::testing
