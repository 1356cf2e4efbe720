/*
 * Wraps a reference-counted Cairo pattern as a copyable value. Copies share one pattern, so a stop
 * added through one of them shows in the others too.
 */
#include "platform/canvas/gradient.h"

#include <algorithm>

#include <cairo.h>

#include "platform/gfx/color.h"

namespace canvas {

Gradient Gradient::linear(double x0, double y0, double x1, double y1) {
  return Gradient(cairo_pattern_create_linear(x0, y0, x1, y1));
}

Gradient Gradient::radial(double x0, double y0, double r0, double x1, double y1, double r1) {
  return Gradient(cairo_pattern_create_radial(x0, y0, std::max(0.0, r0), x1, y1, std::max(0.0, r1)));
}

Gradient::Gradient(const Gradient& other) : pattern_(cairo_pattern_reference(other.pattern_)) {}

Gradient& Gradient::operator=(const Gradient& other) {
  if (this != &other) {
    cairo_pattern_t* old = pattern_;
    // The new reference is taken before the old one is dropped, so a pattern both sides share
    // never reaches a count of zero.
    pattern_ = cairo_pattern_reference(other.pattern_);
    cairo_pattern_destroy(old);
  }
  return *this;
}

Gradient::~Gradient() { cairo_pattern_destroy(pattern_); }

Gradient& Gradient::addColorStop(double offset, std::string_view color) {
  // The alpha of 0 is spelled out because Rgba8 defaults to 255, opaque.
  const auto c = gfx::parseColor(color).value_or(gfx::Rgba8{0, 0, 0, 0});
  cairo_pattern_add_color_stop_rgba(pattern_, std::clamp(offset, 0.0, 1.0), c.r / 255.0, c.g / 255.0, c.b / 255.0,
                                    c.a / 255.0);
  return *this;
}

}  // namespace canvas
