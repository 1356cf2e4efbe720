/*
 * Makes each smaller mip level from the one before it and uploads it to the bound texture.
 * uploadMipChain drives the loop and tracks the sizes, while halveRgba does the averaging. For
 * sRGB images the averaging goes through lookup tables shared by all calls, built the first time
 * they are needed.
 */
#include "platform/gfx/mip_chain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "platform/gfx/color.h"

namespace gfx {

namespace {

constexpr int kEncodeSteps = 4096;  // linear light in 1/4096 steps: within a level of exact sRGB

struct SrgbTables {
  std::array<float, 256> decode{};
  // One entry more than the steps, so that full light, 1.0, has its own index, 4096.
  std::array<std::uint8_t, kEncodeSteps + 1> encode{};
  SrgbTables() {
    for (int i = 0; i < 256; ++i) decode[static_cast<std::size_t>(i)] = srgbToLinear(static_cast<float>(i) / 255.0f);
    for (int i = 0; i <= kEncodeSteps; ++i) {
      const float c = linearToSrgb(static_cast<float>(i) / kEncodeSteps);
      encode[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    }
  }
};

const SrgbTables& srgbTables() {
  static const SrgbTables tables;
  return tables;
}

}  // namespace

void halveRgba(const std::uint8_t* src, int width, int height, bool srgb, std::vector<std::uint8_t>& out) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  out.resize(static_cast<std::size_t>(w) * h * 4);
  const SrgbTables* tables = srgb ? &srgbTables() : nullptr;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < h; ++y) {
    // The clamp matters only for a side of 1: both rows are then row 0, and the mean still counts
    // four samples. The columns below work the same way.
    const std::uint8_t* r0 = src + row * static_cast<std::size_t>(std::min(2 * y, height - 1));
    const std::uint8_t* r1 = src + row * static_cast<std::size_t>(std::min(2 * y + 1, height - 1));
    std::uint8_t* d = out.data() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x, d += 4) {
      const std::size_t a = static_cast<std::size_t>(std::min(2 * x, width - 1)) * 4;
      const std::size_t b = static_cast<std::size_t>(std::min(2 * x + 1, width - 1)) * 4;
      for (int c = 0; c < 4; ++c) {
        if (tables && c < 3) {
          const auto& dec = tables->decode;
          const float l = (dec[r0[a + c]] + dec[r0[b + c]] + dec[r1[a + c]] + dec[r1[b + c]]) * 0.25f;
          d[c] = tables->encode[static_cast<std::size_t>(std::lround(l * kEncodeSteps))];
        } else {
          // Adding 2 rounds to nearest instead of down: 0, 0, 1, 1 gives (2 + 2) / 4 = 1.
          d[c] = static_cast<std::uint8_t>((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
        }
      }
    }
  }
}

void uploadMipChain(GLint internalFormat, int width, int height, const std::uint8_t* rgba, bool srgb, int maxLevel) {
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  std::vector<std::uint8_t> levels[2];
  const std::uint8_t* src = rgba;
  for (int level = 1; level <= maxLevel && (width > 1 || height > 1); ++level) {
    // Two buffers take turns because src points into the previous level while dst is resized and
    // written. Level 1 fills levels[1], level 2 reads it and fills levels[0].
    std::vector<std::uint8_t>& dst = levels[level % 2];
    halveRgba(src, width, height, srgb, dst);
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    glTexImage2D(GL_TEXTURE_2D, level, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, dst.data());
    src = dst.data();
  }
}

}  // namespace gfx
