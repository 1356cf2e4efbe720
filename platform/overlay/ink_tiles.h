// Which parts of a layer's surface hold any pixel at all, in square tiles of device pixels, so
// the compositor blends only those: a race's interface covers a few corners of the window, and
// blending the empty rest of a window-sized layer costs a software rasterizer more than the
// whole 3D view. Tiles are rescanned only where the surface was repainted.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/overlay/layer.h"

namespace overlay {

class InkTiles {
 public:
  static constexpr int kTile = 32;  // device pixels

  // Forgets everything and scans the whole surface.
  void scanAll(cairo_surface_t* surface);
  // Scans again every tile that `changed` (device pixels of the same surface) touches.
  void scan(cairo_surface_t* surface, const PixelRect& changed);

  // Horizontal runs of tiles with ink, as device-pixel rectangles clipped to the surface.
  std::vector<PixelRect> runs() const;
  bool empty() const;

 private:
  bool tileHasInk(const unsigned char* data, int stride, int tx, int ty) const;

  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  std::vector<std::uint8_t> ink_;
};

}  // namespace overlay
