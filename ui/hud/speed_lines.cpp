/*
 * Fills all the rays as one path in a temporary group, then paints that group through an
 * elliptical mask that is clear near the centre and full towards the rim. The surrounding save and
 * restore leave the caller's drawing state as it was.
 */
#include "ui/hud/speed_lines.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kPeriodDeg = 11.0;
constexpr double kRayFromDeg = 5.0;
constexpr double kRayToDeg = 5.6;
constexpr double kMaskInner = 0.38;
constexpr double kMaskOuter = 0.80;

double radians(double deg) { return deg * 3.14159265358979323846 / 180.0; }

}  // namespace

void paintSpeedLines(cairo_t* cr, float w, float h) {
  if (w <= 0 || h <= 0) return;
  const double cx = 0.5 * w, cy = 0.55 * h;
  // Distance to the farthest corner plus a margin of 2, so the ray tips end outside the area.
  const double reach = std::hypot(std::max(cx, w - cx), std::max(cy, h - cy)) + 2.0;

  cairo_save(cr);
  cairo_push_group(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0x38 / 255.0);
  // Angles run clockwise from straight up, like a conic gradient.
  for (double start = 0; start + kRayFromDeg < 360.0; start += kPeriodDeg) {
    const double a0 = radians(start + kRayFromDeg), a1 = radians(std::min(start + kRayToDeg, 360.0));
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + reach * std::sin(a0), cy - reach * std::cos(a0));
    cairo_line_to(cr, cx + reach * std::sin(a1), cy - reach * std::cos(a1));
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);

  // The mask's half-axes keep the ratio of the distances to the nearest vertical and horizontal
  // edges, scaled so that the ellipse passes through the farthest corner.
  const double a = std::max(1.0, std::min(cx, w - cx)), b = std::max(1.0, std::min(cy, h - cy));
  const double fx = std::max(cx, w - cx), fy = std::max(cy, h - cy);
  // For a 200 × 100 area, a is 100, b is 45 and k is about 1.58, so the ellipse's half-axes are
  // about 158 and 71.
  const double k = std::sqrt((fx / a) * (fx / a) + (fy / b) * (fy / b));
  cairo_pattern_t* mask = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(mask, kMaskInner, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(mask, kMaskOuter, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 1);
  cairo_pattern_set_extend(mask, CAIRO_EXTEND_PAD);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, 1.0 / (k * a), 1.0 / (k * b));
  // A pattern matrix maps drawing coordinates to pattern coordinates. The translation applies
  // first, then the scale, which turns the ellipse into the unit circle of the gradient.
  cairo_matrix_translate(&m, -cx, -cy);
  cairo_pattern_set_matrix(mask, &m);
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
  cairo_restore(cr);
}

}  // namespace ui
