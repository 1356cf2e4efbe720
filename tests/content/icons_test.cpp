// The logo and mark draw, the raster icons have their sizes, and the Windows icon file holds the
// group of 32-bit images the executable's resources need.
#include <gtest/gtest.h>

#include <fstream>

#include "content/gen/icons.h"
#include "tests/content/content_paths.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
// The optimiser sees a PNG's bit depth read before the header check that sets it has run.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb_image.h>
#pragma GCC diagnostic pop

using content_test::contentDir;

namespace {

// Checks the brand images in three ways. SVG files are drawn through renderSvg and judged by
// coverage, PNG files are only asked for their size and channels through stb_image, and the icon
// file is walked from its directory down to the pixels of each image. readText serves text and
// binary files alike, so it opens them in binary mode. The last test calls buildIco directly with
// images it must reject.
std::string readText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The mean alpha from 0 to 1, read from the fourth channel: 64 opaque pixels in a 16 by 16 image
// give 0.25. The image needs at least one pixel, since the sum is divided by the area.
double coverage(const content::Image& image) {
  double sum = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) sum += image.at(x, y)[3] / 255.0;
  return sum / (image.width * image.height);
}

TEST(Brand, LogoAndMarksDraw) {
  for (const char* file : {"lumora-logo.svg", "lumora-mark.svg", "favicon.svg"}) {
    const std::string svg = readText(contentDir() / file);
    ASSERT_NE(svg.find("<svg"), std::string::npos) << file;
    const content::Image image = content::renderSvg(svg, 256, 128);
    EXPECT_GT(coverage(image), 0.08) << file;
    EXPECT_LT(coverage(image), 0.95) << file << " should have a transparent ground";
  }
  // The wordmark is outlines, so it draws without the font installed.
  const std::string logo = readText(contentDir() / "lumora-logo.svg");
  EXPECT_EQ(logo.find("<text"), std::string::npos);
  EXPECT_NE(logo.find("<path"), std::string::npos);
}

TEST(Brand, UnreadableSvgIsAnError) { EXPECT_THROW(content::renderSvg("<svg", 16, 16), std::runtime_error); }

TEST(Brand, RasterIconsHaveTheirSizes) {
  const std::pair<const char*, int> icons[] = {
      {"icon-192.png", 192}, {"icon-512.png", 512}, {"apple-touch-icon.png", 180}, {"icon-maskable-512.png", 512}};
  for (const auto& [name, size] : icons) {
    const std::string bytes = readText(contentDir() / name);
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                      &w, &h, &channels))
        << name;
    EXPECT_EQ(w, size) << name;
    EXPECT_EQ(h, size) << name;
    EXPECT_EQ(channels, 4) << name;
  }
}

TEST(WindowsIcon, HoldsSevenThirtyTwoBitSizes) {
  const std::string ico = readText(SKIDLARK_ICON_FILE);
  // A 6-byte header and seven 16-byte entries make 118 bytes, which must exist before the readers
  // below index into them.
  ASSERT_GE(ico.size(), 6u + 7 * 16);
  // Going through unsigned char keeps a byte such as 0xFF at 255 where char is signed. The wider
  // readers build on this one, low byte first.
  auto u8 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(ico[at])); };
  auto u16 = [&](std::size_t at) { return u8(at) | (u8(at + 1) << 8); };
  auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
  EXPECT_EQ(u16(0), 0u);
  EXPECT_EQ(u16(2), 1u);
  ASSERT_EQ(u16(4), 7u);
  const unsigned sizes[] = {16, 24, 32, 48, 64, 128, 256};
  for (std::size_t i = 0; i < 7; ++i) {
    const std::size_t entry = 6 + 16 * i;
    // One byte can't hold 256, so the format stores that width as 0.
    EXPECT_EQ(u8(entry) == 0 ? 256u : u8(entry), sizes[i]);
    EXPECT_EQ(u16(entry + 6), 32u) << "bits per pixel";
    const std::size_t bytes = u32(entry + 8), offset = u32(entry + 12);
    // This must stop the test before the header and pixels are read at an offset taken from the
    // file.
    ASSERT_LE(offset + bytes, ico.size());
    // A bitmap header of the right size with 32 bits per pixel and some opaque pixels.
    EXPECT_EQ(u32(offset), 40u);
    EXPECT_EQ(u32(offset + 4), sizes[i]);
    EXPECT_EQ(u16(offset + 14), 32u);
    unsigned opaque = 0;
    // Pixels follow the 40-byte header at four bytes each with alpha last, so the alpha of pixel 2
    // is at offset + 51.
    for (std::size_t p = 0; p < sizes[i] * sizes[i]; ++p) opaque += u8(offset + 40 + p * 4 + 3) == 255 ? 1 : 0;
    EXPECT_GT(opaque, sizes[i] * sizes[i] / 2) << sizes[i];
  }
}

TEST(WindowsIcon, RefusesImagesItCannotHold) {
  // The first image is larger than 256 and the second isn't square.
  EXPECT_THROW(content::buildIco({content::Image::blank(300, 300)}), std::invalid_argument);
  EXPECT_THROW(content::buildIco({content::Image::blank(16, 32)}), std::invalid_argument);
}

}  // namespace
