// Decoded pictures for the overlay: premultiplied 32-bit pixels in a Cairo image surface.
// Built from WebP bytes (kart portraits), the picture an SVG file carries (the logo), or raw RGBA. Bad bytes give no
// image, never a crash.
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
  // The PNG picture embedded in an SVG document (an image with a "data:image/png;base64," address),
  // at its own size. The built-in logo carries its vector drawing pre-rendered this way, so the
  // game needs no SVG renderer. Nothing when the document holds no readable PNG.
  static std::shared_ptr<Image> svgPicture(std::span<const std::uint8_t> bytes);

 private:
  cairo_surface_t* surface_;
};

}  // namespace overlay
