// Decoded pictures for the overlay: premultiplied 32-bit pixels in a Cairo image surface.
// Built from WebP bytes (kart portraits), SVG bytes rendered at a chosen size (the logo), or raw
// RGBA. Bad bytes give no image, never a crash.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <span>

namespace overlay {

class Image {
 public:
  // Larger pictures are refused rather than allocated (a damaged header can claim anything).
  static constexpr std::int64_t kMaxPixels = 4096 * 4096;

  // Takes ownership of `surface` (an ARGB32 image surface).
  explicit Image(cairo_surface_t* surface) : surface_(surface) {}
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int width() const;
  int height() const;
  cairo_surface_t* surface() const { return surface_; }
  // Straight-alpha RGBA of one pixel, for tests and picking.
  std::uint32_t rgbaAt(int x, int y) const;

  static std::shared_ptr<Image> blank(int width, int height);
  // Straight RGBA rows, width × height × 4 bytes.
  static std::shared_ptr<Image> fromRgba(int width, int height, std::span<const std::uint8_t> rgba);
  static std::shared_ptr<Image> decodeWebp(std::span<const std::uint8_t> bytes);
  // Renders the SVG document to width × height pixels (keeping its aspect, centred).
  static std::shared_ptr<Image> renderSvg(std::span<const std::uint8_t> bytes, int width, int height);

 private:
  cairo_surface_t* surface_;
};

}  // namespace overlay
