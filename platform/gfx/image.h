// An RGBA8 picture in memory, row 0 at the top: what the renderer reads back from an offscreen
// frame, and what screenshots and test images are made of. PNG encoding lives here so that every
// tool writes the same files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/app/content_source.h"

namespace gfx {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  static Image filled(int width, int height, glm::u8vec4 color);
  static Image blank(int width, int height) { return filled(width, height, glm::u8vec4(0)); }
  glm::ivec4 at(int x, int y) const;  // (r, g, b, a); zero outside the image
  // The four bytes of a pixel inside the image, to read or write in place.
  std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// PNG bytes of the image; empty when the image is empty.
platform::Bytes encodePng(const Image& image);
bool savePng(const Image& image, const std::string& path);

}  // namespace gfx
