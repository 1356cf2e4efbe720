// Portraits are 160 × 160 WebP images with alpha that show their own kart: a transparent ground,
// the kart filling the middle, and the kart's own colour as the picture's main colour.
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include <webp/decode.h>

#include "content/gen/image_io.h"
#include "content/gen/palette.h"
#include "tests/content/content_paths.h"

using content_test::contentDir;
using content_test::kKartIds;

namespace {

struct Decoded {
  bool hasAlpha = false;
  content::Image image;
};

Decoded decodePortrait(const std::string& id) {
  std::ifstream file(contentDir() / "karts" / (id + ".webp"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Decoded out;
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &features) != VP8_STATUS_OK) {
    return out;
  }
  out.hasAlpha = features.has_alpha != 0;
  int w = 0, h = 0;
  std::uint8_t* rgba = WebPDecodeRGBA(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &w, &h);
  if (rgba == nullptr) return out;
  out.image = content::Image::blank(w, h);
  std::copy(rgba, rgba + static_cast<std::size_t>(w) * h * 4, out.image.rgba.begin());
  WebPFree(rgba);
  return out;
}

// Mean colour of the clearly coloured, opaque pixels (tyres, outline and shadow left out).
glm::vec3 mainColour(const content::Image& image) {
  glm::vec3 sum(0.0f);
  float count = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.pixel(x, y);
      const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
      if (p[3] < 250 || hi - lo < 90) continue;
      sum += glm::vec3(p[0], p[1], p[2]);
      ++count;
    }
  }
  return count > 0 ? sum / count : glm::vec3(0.0f);
}

TEST(Portraits, AreSquareWithTransparentGroundAndTheKartInTheMiddle) {
  for (const std::string& id : kKartIds) {
    const Decoded portrait = decodePortrait(id);
    ASSERT_EQ(portrait.image.width, 160) << id;
    ASSERT_EQ(portrait.image.height, 160) << id;
    EXPECT_TRUE(portrait.hasAlpha) << id;
    for (auto [x, y] : std::array<std::pair<int, int>, 4>{{{0, 0}, {159, 0}, {0, 159}, {159, 159}}}) {
      EXPECT_EQ(portrait.image.at(x, y)[3], 0) << id << " corner " << x << "," << y;
    }
    int opaque = 0;
    for (int y = 40; y < 120; ++y)
      for (int x = 40; x < 120; ++x) opaque += portrait.image.at(x, y)[3] == 255 ? 1 : 0;
    EXPECT_GT(opaque, 80 * 80 / 2) << id << ": the kart should fill the middle";
  }
}

// Each portrait's main colour is nearest to its own kart's paint, so no two portraits were mixed up
// and each reads as its kart even at icon size.
TEST(Portraits, EachShowsItsOwnKartsColour) {
  const char* paints[] = {"blaze", "dash", "lime", "pixie", "zap"};
  const content::Palette& palette = content::Palette::standard();
  for (std::size_t k = 0; k < std::size(kKartIds); ++k) {
    const glm::vec3 seen = mainColour(decodePortrait(kKartIds[k]).image);
    std::size_t nearest = 0;
    float best = 1e30f;
    for (std::size_t p = 0; p < std::size(paints); ++p) {
      const glm::vec3 paint(palette.colourAt(palette.uv(paints[p])));
      const float d = glm::length(paint - seen);
      if (d < best) {
        best = d;
        nearest = p;
      }
    }
    EXPECT_EQ(nearest, k) << kKartIds[k];
  }
}

}  // namespace
