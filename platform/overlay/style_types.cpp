/*
 * Turns text into colours, blends colours, resolves lengths to pixels and builds gradients.
 */
#include "platform/overlay/style_types.h"

#include <utility>

#include "platform/gfx/color.h"

namespace overlay {

Color::Color(std::string_view text) {
  if (const auto c = gfx::parseColor(text)) {
    r = c->r / 255.0f;
    g = c->g / 255.0f;
    b = c->b / 255.0f;
    a = c->a / 255.0f;
  }
}

// `t` is not clamped: 0 gives `from`, 1 gives `to`, and values outside that range extrapolate each
// channel, alpha included.
Color Color::lerp(const Color& from, const Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

// 50 percent of a 300 pixel container gives 150, while `Fr` and `Auto` both take `fallback`, since
// neither can be worked out from the container alone.
float Length::resolve(float containing, float fallback) const {
  switch (unit) {
    case Unit::Px: return value;
    case Unit::Percent: return containing * value / 100.0f;
    default: return fallback;
  }
}

Gradient vgradient(Color top, Color bottom) { return linearGradient(180, {{0, top}, {1, bottom}}); }

Gradient linearGradient(float angleDeg, std::vector<GradientStop> stops) {
  Gradient g;
  g.angleDeg = angleDeg;
  g.stops = std::move(stops);
  return g;
}

Gradient radialGradient(float cx, float cy, std::vector<GradientStop> stops) {
  Gradient g;
  g.radial = true;
  g.cx = cx;
  g.cy = cy;
  g.stops = std::move(stops);
  return g;
}

}  // namespace overlay
