/*
 * Keeps one flag per tile telling whether any pixel in it is not fully transparent. A full scan
 * sizes the grid and then hands the whole surface to the partial scan, which refreshes the flags
 * under a rectangle; runs joins neighbouring flagged tiles into rectangles. The flags describe the
 * surface as last scanned, so each repaint needs a scan before runs is used.
 */
#include "platform/overlay/ink_tiles.h"

#include <algorithm>
#include <cstring>

namespace overlay {

void InkTiles::scanAll(cairo_surface_t* surface) {
  width_ = cairo_image_surface_get_width(surface);
  height_ = cairo_image_surface_get_height(surface);
  // Rounded up so a partial tile counts: a width of 100 gives 4 columns, the last only 4 pixels
  // wide.
  columns_ = (width_ + kTile - 1) / kTile;
  rows_ = (height_ + kTile - 1) / kTile;
  ink_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
  // The stored size is already the surface's, so scan doesn't call back into this method.
  scan(surface, {0, 0, width_, height_});
}

void InkTiles::scan(cairo_surface_t* surface, const PixelRect& changed) {
  if (cairo_image_surface_get_width(surface) != width_ || cairo_image_surface_get_height(surface) != height_) {
    scanAll(surface);
    return;
  }
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  if (!data || changed.w <= 0 || changed.h <= 0) return;
  const int x0 = std::max(changed.x, 0) / kTile, y0 = std::max(changed.y, 0) / kTile;
  // The -1 names the last pixel covered: x 30 with width 4 ends at 33 and touches tiles 0 and 1,
  // while x 0 with width 32 ends at 31 and stays in tile 0.
  const int x1 = std::min((changed.x + changed.w - 1) / kTile, columns_ - 1);
  const int y1 = std::min((changed.y + changed.h - 1) / kTile, rows_ - 1);
  // Whole tiles are read again, not just the changed part: after an erase, ink elsewhere in the
  // tile must keep its flag.
  for (int ty = y0; ty <= y1; ++ty)
    for (int tx = x0; tx <= x1; ++tx)
      ink_[static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(tx)] =
          tileHasInk(data, stride, tx, ty) ? 1 : 0;
}

// Premultiplied pixels: a fully transparent one is all zero bytes.
bool InkTiles::tileHasInk(const unsigned char* data, int stride, int tx, int ty) const {
  static const unsigned char kZero[kTile * 4] = {};
  const int x = tx * kTile, y = ty * kTile;
  // Tiles at the right and bottom edges are cut to the surface, so the comparison never reads past
  // a row's pixels.
  const int w = std::min(kTile, width_ - x), h = std::min(kTile, height_ - y);
  const std::size_t bytes = static_cast<std::size_t>(w) * 4;
  for (int row = 0; row < h; ++row) {
    const unsigned char* p = data + static_cast<std::ptrdiff_t>(y + row) * stride + static_cast<std::ptrdiff_t>(x) * 4;
    if (std::memcmp(p, kZero, bytes) != 0) return true;
  }
  return false;
}

std::vector<PixelRect> InkTiles::runs() const {
  std::vector<PixelRect> out;
  for (int ty = 0; ty < rows_; ++ty) {
    const std::uint8_t* row = ink_.data() + static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns_);
    for (int tx = 0; tx < columns_;) {
      if (!row[tx]) {
        ++tx;
        continue;
      }
      const int start = tx;
      while (tx < columns_ && row[tx]) ++tx;
      const int x = start * kTile, y = ty * kTile;
      // On a surface 100 wide, ink in columns 2 and 3 gives x 64 and width min(128, 100) - 64 =
      // 36.
      out.push_back({x, y, std::min(tx * kTile, width_) - x, std::min(kTile, height_ - y)});
    }
  }
  return out;
}

// Also true before the first scan, when there are no flags.
bool InkTiles::empty() const {
  return std::none_of(ink_.begin(), ink_.end(), [](std::uint8_t t) { return t != 0; });
}

}  // namespace overlay
