/*
 * Builds Cairo ARGB32 surfaces from raw RGBA, WebP bytes or the PNG inside an SVG, and reads
 * single pixels back. The factories all obtain their surface from blank(), which holds the size
 * limit and the check for a failed allocation, and they pass its null on to the caller. WebP is
 * decoded to straight RGBA and goes through fromRgba(), which premultiplies; rgbaAt() divides the
 * alpha out again.
 */
#include "platform/overlay/image.h"

#include <glib.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace overlay {

Image::~Image() { cairo_surface_destroy(surface_); }

int Image::width() const { return cairo_image_surface_get_width(surface_); }
int Image::height() const { return cairo_image_surface_get_height(surface_); }

std::uint32_t Image::rgbaAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  cairo_surface_flush(surface_);
  const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  std::uint32_t px;
  std::memcpy(&px, row + x * 4, 4);
  const std::uint32_t a = px >> 24;
  // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored 64 gives (64 * 255
  // + 64) / 128 = 128. Zero alpha yields 0 instead of a division by zero, and the cap keeps a
  // channel larger than its alpha within 8 bits.
  auto un = [a](std::uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
  const std::uint32_t r = un((px >> 16) & 255), g = un((px >> 8) & 255), b = un(px & 255);
  return (r << 24) | (g << 16) | (b << 8) | a;
}

std::shared_ptr<Image> Image::blank(int width, int height) {
  // The product is taken in 64 bits, so two large sides cannot overflow int and slip under the
  // limit.
  if (static_cast<std::int64_t>(width) * height > kMaxPixels) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height));
  // Cairo reports failure through an error surface, not a null pointer, so the status has to be
  // asked, and the error surface is still released.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return std::make_shared<Image>(s);
}

std::shared_ptr<Image> Image::fromRgba(int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return nullptr;
  auto image = blank(width, height);
  if (!image) return nullptr;
  cairo_surface_t* s = image->surface();
  // Cairo must finish pending drawing before its pixels are written directly, and must be told
  // afterwards that they changed.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(data + y * stride);
    const std::uint8_t* in = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x, in += 4) {
      const std::uint32_t a = in[3];
      // Premultiplies with rounding: 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
      auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      out[x] = (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
    }
  }
  cairo_surface_mark_dirty(s);
  return image;
}

std::shared_ptr<Image> Image::decodeWebp(std::span<const std::uint8_t> bytes) {
  int w = 0, h = 0;
  if (bytes.empty() || !WebPGetInfo(bytes.data(), bytes.size(), &w, &h)) return nullptr;
  // Checked on the header's size before the buffer is allocated; blank() would refuse only after
  // the whole decode.
  if (static_cast<std::int64_t>(w) * h > kMaxPixels) return nullptr;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), rgba.data(), rgba.size(), w * 4)) return nullptr;
  return fromRgba(w, h, rgba);
}

std::shared_ptr<Image> Image::svgPicture(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  constexpr std::string_view kMark = "data:image/png;base64,";
  const auto begin = text.find(kMark);
  if (begin == std::string_view::npos) return nullptr;
  const auto end = text.find_first_of("\"'", begin);
  if (end == std::string_view::npos) return nullptr;
  const std::string encoded(text.substr(begin + kMark.size(), end - begin - kMark.size()));
  gsize size = 0;
  // GLib wants a zero-terminated string, hence the copy of the text between the mark and the
  // closing quote.
  guchar* png = g_base64_decode(encoded.c_str(), &size);
  struct Reader {
    const guchar* data;
    gsize left;
  } reader{png, size};
  cairo_surface_t* picture = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* out, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        // A truncated PNG ends as a read error in the surface's status, so no partial picture is
        // returned.
        if (length > r->left) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, r->data, length);
        r->data += length;
        r->left -= length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader);
  g_free(png);
  std::shared_ptr<Image> image;
  const int pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
  // Drawn into a surface of this class's own format (an opaque PNG decodes without alpha).
  if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS && pw > 0 && ph > 0) image = blank(pw, ph);
  if (image) {
    cairo_t* cr = cairo_create(image->surface());
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image->surface());
  }
  cairo_surface_destroy(picture);
  return image;
}

}  // namespace overlay
