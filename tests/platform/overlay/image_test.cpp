// Image decoding: bad bytes give no image; good ones give the right pixels.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/overlay/image.h"

namespace overlay {
namespace {

// The span points into `s` without copying, so the string must outlive its use; a temporary passed
// inside one call expression lives until that call returns.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A 10 × 10 PNG picture, its top half #5cbde0 and its bottom half clear.
std::string halfBluePng() {
  // A new cairo image surface starts fully transparent, so filling rows 0 to 4 is enough to leave
  // the lower half clear.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0x5c / 255.0, 0xbd / 255.0, 0xe0 / 255.0);
  cairo_rectangle(cr, 0, 0, 10, 5);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::string png;
  // Cairo may hand over the PNG in several pieces, so the callback appends each one to the string
  // passed as the closure.
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(surface);
  return png;
}

// An SVG document whose vector drawing is empty and which carries `png` as its picture.
std::string svgCarrying(const std::string& png) {
  // GLib allocates the encoded text; it is copied into `svg` before being freed.
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size());
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><defs><image width='10' height='10' "
      "href='data:image/png;base64," +
      std::string(encoded) + "'/></defs></svg>";
  g_free(encoded);
  return svg;
}

TEST(Image, BadBytesGiveNothing) {
  const std::string junk = "RIFF\x10\0\0\0WEBPjunkjunk";
  EXPECT_EQ(Image::decodeWebp(bytesOf(junk)), nullptr);
  EXPECT_EQ(Image::decodeWebp({}), nullptr);
  // A 2 × 1 picture needs 2 × 1 × 4 = 8 bytes, so 7 is one short.
  const std::vector<std::uint8_t> tooShort(7);
  EXPECT_EQ(Image::fromRgba(2, 1, tooShort), nullptr);
  EXPECT_EQ(Image::blank(100000, 100000), nullptr);
}

TEST(Image, AnSvgWithoutAReadablePictureGivesNothing) {
  const std::string good = svgCarrying(halfBluePng());
  // The 40-byte cut keeps the PNG's signature and header chunk (8 + 25 bytes) but no complete
  // chunk after them. Dropping 20 characters from `good` removes the 16 that close the document,
  // starting with the quote, and the last 4 of the base64 text.
  const std::string cases[] = {
      "<svg",
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='5'/></svg>",
      svgCarrying("not a png"),
      svgCarrying(halfBluePng().substr(0, 40)),  // cut short
      good.substr(0, good.size() - 20),          // the address never ends
  };
  for (const std::string& svg : cases) EXPECT_EQ(Image::svgPicture(bytesOf(svg)), nullptr) << svg.substr(0, 80);
}

TEST(Image, RgbaRoundTripsThroughPremultipliedPixels) {
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
  auto image = Image::fromRgba(2, 1, rgba);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->rgbaAt(0, 0), 0xff0000ffu);
  // Blue 255 at alpha 128 is held premultiplied as 128, and must be divided by the alpha again to
  // read back as 255.
  EXPECT_EQ(image->rgbaAt(1, 0), 0x0000ff80u);
  // A position outside the 2 × 1 picture reads as zero.
  EXPECT_EQ(image->rgbaAt(5, 5), 0u);
}

TEST(Image, AnSvgsPictureIsDrawnAtItsOwnSize) {
  auto image = Image::svgPicture(bytesOf(svgCarrying(halfBluePng())));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 10);
  EXPECT_EQ(image->height(), 10);
  EXPECT_EQ(image->rgbaAt(5, 2), 0x5cbde0ffu);
  // The lowest byte is the alpha, which is what makes row 8 clear whatever its colour bytes hold.
  EXPECT_EQ(image->rgbaAt(5, 8) & 0xff, 0u);
}

}  // namespace
}  // namespace overlay
