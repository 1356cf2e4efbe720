/*
 * Draws SVG text into an image and packs finished images into an .ico file. renderSvg lets librsvg
 * paint on a cairo surface and converts the pixels to straight RGBA; buildIco encodes each image
 * as a bitmap and puts a directory in front. Both report failure by throwing.
 */
#include "content/gen/icons.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <librsvg/rsvg.h>

namespace content {

Image renderSvg(std::string_view svg, int width, int height) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (handle == nullptr) {
    if (error != nullptr) g_error_free(error);
    throw std::runtime_error("unreadable SVG");
  }
  // The smart pointer frees the surface on the throwing path too, while the handle, context and
  // error are released by hand before each throw.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface.get());
  const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!ok) {
    if (error != nullptr) g_error_free(error);
    throw std::runtime_error("SVG rendering failed");
  }
  // Cairo may still hold pending drawing, so it must be flushed before the pixels are read
  // directly.
  cairo_surface_flush(surface.get());
  Image out = Image::blank(width, height);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      // Cairo keeps premultiplied native-endian ARGB; undo the premultiplication.
      const std::uint32_t px = row[x];
      const std::uint32_t a = px >> 24;
      std::uint8_t* p = out.pixel(x, y);
      p[3] = static_cast<std::uint8_t>(a);
      // A fully transparent pixel has no colour to recover, and the division below would be by
      // zero.
      if (a == 0) continue;
      for (int c = 0; c < 3; ++c) {
        const std::uint32_t v = (px >> (16 - 8 * c)) & 0xff;
        // Adding half of the alpha rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64)
        // / 128 = 128.
        p[c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
      }
    }
  }
  return out;
}

namespace {

// Appends a little-endian value of `bytes` bytes.
void putLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// One icon image as the .ico format stores it: a bitmap header, bottom-up BGRA rows, then the
// one-bit transparency mask.
std::vector<std::uint8_t> iconBitmap(const Image& image) {
  const int n = image.width;
  // Mask rows hold one bit per pixel and are padded to 32 bits, so 48 pixels need 8 bytes, not 6.
  const int maskStride = ((n + 31) / 32) * 4;
  std::vector<std::uint8_t> bmp;
  putLe(bmp, 40, 4);
  putLe(bmp, static_cast<std::uint32_t>(n), 4);
  putLe(bmp, static_cast<std::uint32_t>(n * 2), 4);  // colour rows plus mask rows
  putLe(bmp, 1, 2);
  putLe(bmp, 32, 2);
  putLe(bmp, 0, 4);
  // For a 16-pixel icon this is 1024 bytes of colour plus 64 of mask, 1088 in all, without the
  // 40-byte header.
  putLe(bmp, static_cast<std::uint32_t>(n * n * 4 + maskStride * n), 4);
  for (int i = 0; i < 4; ++i) putLe(bmp, 0, 4);
  for (int y = n - 1; y >= 0; --y) {
    for (int x = 0; x < n; ++x) {
      const std::uint8_t* p = image.pixel(x, y);
      bmp.insert(bmp.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  for (int y = n - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(maskStride), 0);
    for (int x = 0; x < n; ++x) {
      // The leftmost pixel is the highest bit: pixel 10 sets 0x20 in byte 1. A set bit marks a
      // fully transparent pixel.
      if (image.pixel(x, y)[3] == 0) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    bmp.insert(bmp.end(), row.begin(), row.end());
  }
  return bmp;
}

}  // namespace

std::vector<std::uint8_t> buildIco(const std::vector<Image>& images) {
  std::vector<std::vector<std::uint8_t>> bitmaps;
  for (const Image& image : images) {
    // The directory has a single byte for each side, where 0 stands for 256, so no larger size can
    // be written.
    if (image.width != image.height || image.width < 1 || image.width > 256) {
      throw std::invalid_argument("icon images must be square, 1 to 256 pixels");
    }
    bitmaps.push_back(iconBitmap(image));
  }
  std::vector<std::uint8_t> out;
  putLe(out, 0, 2);
  putLe(out, 1, 2);  // icon
  putLe(out, static_cast<std::uint32_t>(images.size()), 2);
  // Image data starts after the 6-byte header and one 16-byte entry per image, at 38 for two
  // images. The bitmaps are encoded beforehand because each entry states its size and offset, and
  // they must be appended in the same order as the entries.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int n = images[i].width;
    putLe(out, static_cast<std::uint32_t>(n == 256 ? 0 : n), 1);
    putLe(out, static_cast<std::uint32_t>(n == 256 ? 0 : n), 1);
    putLe(out, 0, 2);   // no palette
    putLe(out, 1, 2);   // planes
    putLe(out, 32, 2);  // bits per pixel
    putLe(out, static_cast<std::uint32_t>(bitmaps[i].size()), 4);
    putLe(out, offset, 4);
    offset += static_cast<std::uint32_t>(bitmaps[i].size());
  }
  for (const auto& bmp : bitmaps) out.insert(out.end(), bmp.begin(), bmp.end());
  return out;
}

}  // namespace content
