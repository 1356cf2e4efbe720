/*
 * Combines pixel limits and lowers a drawing scale until an area fits them, treating a side of
 * zero or less as unlimited.
 */
#include "platform/gfx/render_size.h"

#include <algorithm>

namespace gfx {

namespace {

int tighterSide(int a, int b) {
  if (a <= 0) return b;
  if (b <= 0) return a;
  return std::min(a, b);
}

}  // namespace

PixelLimit tighter(PixelLimit a, PixelLimit b) {
  return {tighterSide(a.width, b.width), tighterSide(a.height, b.height)};
}

float fitScale(float width, float height, float scale, PixelLimit limit) {
  if (!(width > 0.0f) || !(height > 0.0f) || !(scale > 0.0f)) return scale;
  // 800 × 600 at scale 2 within 1000 × 900 gives min(2, 1.25, 1.5) = 1.25.
  float s = scale;
  if (limit.width > 0) s = std::min(s, static_cast<float>(limit.width) / width);
  if (limit.height > 0) s = std::min(s, static_cast<float>(limit.height) / height);
  return std::max(s, 1.0f / std::max(width, height));
}

}  // namespace gfx
