/*
 * Reads the window's back buffer into memory, turns it upright and writes it as a PNG.
 */
#include "host/runtime/screenshot.h"

#include <epoxy/gl.h>

#include "platform/gfx/image.h"

namespace host {

bool saveFramebufferPng(const std::string& file, int width, int height) {
  // Checked before the casts below, where a negative size would turn into a huge one.
  if (width <= 0 || height <= 0) return false;
  gfx::Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::vector<std::uint8_t> rows(image.rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Rows then arrive without padding, as the stride below assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL's rows run bottom-up.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  // With height 3, output row 0 comes from GL's row 2.
  for (int y = 0; y < height; ++y)
    std::copy_n(rows.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride,
                image.rgba.data() + static_cast<std::size_t>(y) * stride);
  return gfx::savePng(image, file);
}

}  // namespace host
