// The game has no SVG renderer: it draws the picture that the logo file carries, which must be
// the logo's own drawing at the splash's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "content/gen/icons.h"
#include "content/logo_picture.h"
#include "platform/overlay/image.h"
#include "tests/content/content_paths.h"

namespace {

TEST(LogoPicture, IsTheLogosOwnDrawingAtTheSplashSize) {
  std::ifstream file(content_test::contentDir() / "lumora-logo.svg", std::ios::binary);
  const std::string svg{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const int w = content::kLogoPictureWidth, h = content::kLogoPictureHeight;
  const content::Image drawn = content::renderSvg(svg, w, h);  // the carried picture is not drawn
  const auto picture =
      overlay::Image::svgPicture(std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()));
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->width(), w);
  ASSERT_EQ(picture->height(), h);
  int worst = 0;
  double ink = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const glm::ivec4 want = drawn.at(x, y);
      const std::uint32_t got = picture->rgbaAt(x, y);
      // Compared premultiplied: a nearly clear pixel's colour carries no information.
      const int a = static_cast<int>(got & 0xff);
      worst = std::max(worst, std::abs(a - want[3]));
      for (int c = 0; c < 3; ++c) {
        const int g = static_cast<int>((got >> (24 - 8 * c)) & 0xff) * a / 255;
        worst = std::max(worst, std::abs(g - want[c] * want[3] / 255));
      }
      ink += a / 255.0;
    }
  EXPECT_LE(worst, 2);
  EXPECT_GT(ink / (w * h), 0.08);  // the logo, not an empty picture
}

}  // namespace
