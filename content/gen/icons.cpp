#include "content/gen/icons.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <librsvg/rsvg.h>

namespace content {

Image renderSvg(std::string_view svg, int width, int height) {
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (handle == nullptr) {
    if (error != nullptr) g_error_free(error);
    throw std::runtime_error("unreadable SVG");
  }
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
  cairo_surface_flush(surface.get());
  Image out(width, height);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      // Cairo keeps premultiplied native-endian ARGB; undo the premultiplication.
      const std::uint32_t px = row[x];
      const std::uint32_t a = px >> 24;
      std::uint8_t* p = out.at(x, y);
      p[3] = static_cast<std::uint8_t>(a);
      if (a == 0) continue;
      for (int c = 0; c < 3; ++c) {
        const std::uint32_t v = (px >> (16 - 8 * c)) & 0xff;
        p[c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
      }
    }
  }
  return out;
}

std::vector<std::uint8_t> buildIco(const std::vector<Image>& images) {
  std::vector<std::uint8_t> out;
  auto put16 = [&out](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto put32 = [&](std::uint32_t v) {
    put16(v & 0xffff);
    put16(v >> 16);
  };
  put16(0);
  put16(1);  // icon
  put16(static_cast<std::uint32_t>(images.size()));
  std::vector<std::vector<std::uint8_t>> bitmaps;
  for (const Image& image : images) {
    if (image.width != image.height || image.width < 1 || image.width > 256) {
      throw std::invalid_argument("icon images must be square, 1 to 256 pixels");
    }
    std::vector<std::uint8_t> bmp;
    auto b16 = [&bmp](std::uint32_t v) {
      bmp.push_back(static_cast<std::uint8_t>(v));
      bmp.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto b32 = [&](std::uint32_t v) {
      b16(v & 0xffff);
      b16(v >> 16);
    };
    const int n = image.width;
    const int maskStride = ((n + 31) / 32) * 4;
    b32(40);
    b32(static_cast<std::uint32_t>(n));
    b32(static_cast<std::uint32_t>(n * 2));  // colour rows plus mask rows
    b16(1);
    b16(32);
    b32(0);
    b32(static_cast<std::uint32_t>(n * n * 4 + maskStride * n));
    b32(0);
    b32(0);
    b32(0);
    b32(0);
    for (int y = n - 1; y >= 0; --y) {
      for (int x = 0; x < n; ++x) {
        const std::uint8_t* p = image.at(x, y);
        bmp.insert(bmp.end(), {p[2], p[1], p[0], p[3]});
      }
    }
    for (int y = n - 1; y >= 0; --y) {
      std::vector<std::uint8_t> row(static_cast<std::size_t>(maskStride), 0);
      for (int x = 0; x < n; ++x) {
        if (image.at(x, y)[3] == 0) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
      bmp.insert(bmp.end(), row.begin(), row.end());
    }
    bitmaps.push_back(std::move(bmp));
  }
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int n = images[i].width;
    out.push_back(static_cast<std::uint8_t>(n == 256 ? 0 : n));
    out.push_back(static_cast<std::uint8_t>(n == 256 ? 0 : n));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(1);   // planes
    put16(32);  // bits per pixel
    put32(static_cast<std::uint32_t>(bitmaps[i].size()));
    put32(offset);
    offset += static_cast<std::uint32_t>(bitmaps[i].size());
  }
  for (const auto& bmp : bitmaps) out.insert(out.end(), bmp.begin(), bmp.end());
  return out;
}

}  // namespace content
