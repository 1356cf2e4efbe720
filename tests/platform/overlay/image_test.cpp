// Image decoding: bad bytes give no image; good ones give the right pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/overlay/image.h"

namespace overlay {
namespace {

// Feeds bytes to the Image factories and checks for a null result or for single pixels read back
// as 0xRRGGBBAA. The span made here only views the string's storage, so the string must outlive
// the call that reads it; a temporary lasts to the end of its full expression.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Image, BadBytesGiveNothing) {
  const std::string junk = "RIFF\x10\0\0\0WEBPjunkjunk";
  EXPECT_EQ(Image::decodeWebp(bytesOf(junk)), nullptr);
  EXPECT_EQ(Image::decodeWebp({}), nullptr);
  EXPECT_EQ(Image::renderSvg(bytesOf("<svg"), 10, 10), nullptr);
  EXPECT_EQ(Image::renderSvg(bytesOf("<svg xmlns='http://www.w3.org/2000/svg'/>"), 0, 10), nullptr);
  // Two pixels of four bytes need 8, so this is one byte short.
  const std::vector<std::uint8_t> tooShort(7);
  EXPECT_EQ(Image::fromRgba(2, 1, tooShort), nullptr);
  EXPECT_EQ(Image::blank(100000, 100000), nullptr);
  EXPECT_EQ(Image::renderSvg(bytesOf("<svg xmlns='http://www.w3.org/2000/svg'/>"), 50000, 50000), nullptr);
}

TEST(Image, RgbaRoundTripsThroughPremultipliedPixels) {
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
  auto image = Image::fromRgba(2, 1, rgba);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->rgbaAt(0, 0), 0xff0000ffu);
  // Blue at alpha 128 is held premultiplied as 128; reading divides the alpha out again, giving
  // 255.
  EXPECT_EQ(image->rgbaAt(1, 0), 0x0000ff80u);
  EXPECT_EQ(image->rgbaAt(5, 5), 0u);
}

TEST(Image, SvgRendersAtTheAskedSize) {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='5' fill='#5cbde0'/></svg>";
  auto image = Image::renderSvg(bytesOf(svg), 40, 40);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 40);
  // The 10-unit view box is scaled by 4, so the rectangle covers rows 0 to 19: row 5 is inked and
  // row 35 has zero alpha.
  EXPECT_EQ(image->rgbaAt(20, 5), 0x5cbde0ffu);
  EXPECT_EQ(image->rgbaAt(20, 35) & 0xff, 0u);
}

}  // namespace
}  // namespace overlay
