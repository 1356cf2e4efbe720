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
  glm::ivec4 at(int x, int y) const;  // (r, g, b, a); zero outside the image
};

// PNG bytes of the image; empty when the image is empty.
platform::Bytes encodePng(const Image& image);
bool savePng(const Image& image, const std::string& path);

}  // namespace gfx
