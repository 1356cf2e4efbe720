#include "platform/overlay/alpha_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace overlay {

namespace {

// One box pass of half-width r over `count` samples spaced `step` apart into a packed line, via
// a running sum.
void boxPass(const unsigned char* in, int step, unsigned char* out, int count, int r) {
  const int width = 2 * r + 1;
  int sum = 0;
  for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < count) ? in[i * step] : 0;
  for (int i = 0; i < count; ++i) {
    out[i] = static_cast<unsigned char>((sum + width / 2) / width);
    const int add = i + r + 1, drop = i - r;
    if (add < count) sum += in[add * step];
    if (drop >= 0) sum -= in[drop * step];
  }
}

}  // namespace

void blurAlpha(cairo_surface_t* surface, float sigma) {
  if (sigma < 0.5f) return;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // Three boxes of this half-width approximate a Gaussian of the given deviation.
  const int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0f * sigma * sigma + 1.0f) - 1.0f) / 2.0f)));
  std::vector<unsigned char> line(static_cast<std::size_t>(std::max(w, h)));
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {
      unsigned char* row = data + y * stride;
      boxPass(row, 1, line.data(), w, r);
      std::copy(line.begin(), line.begin() + w, row);
    }
    for (int x = 0; x < w; ++x) {
      boxPass(data + x, stride, line.data(), h, r);
      for (int y = 0; y < h; ++y) data[y * stride + x] = line[static_cast<std::size_t>(y)];
    }
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace overlay
