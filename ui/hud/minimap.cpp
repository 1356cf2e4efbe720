/*
 * Fits a circuit into a fixed square and draws it with cairo. `buildMinimap` derives the scale and
 * offsets that `toMap` uses and paints the outline on a surface of its own; `drawMinimap` then
 * copies that outline and adds the karts through the same transform, so dots and road agree.
 */
#include "ui/hud/minimap.h"

#include <cairo.h>

#include <algorithm>
#include <limits>

#include "world/track.h"

namespace ui {

namespace {

constexpr double kPixelsPerUnit = Minimap::kSurfaceSize / Minimap::kMapUnits;

// Works in map units. The path is kept after the fill so that the same circle gets its black rim.
void dot(cairo_t* cr, glm::vec2 at, double radius, double r, double g, double b) {
  cairo_new_path(cr);
  cairo_arc(cr, at.x, at.y, radius, 0, 6.283185307179586);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// Painting a transparent colour normally would change nothing; the CLEAR operator really erases.
void clear(cairo_surface_t* surface) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_destroy(cr);
}

}  // namespace

Minimap::Minimap() : map_(overlay::Image::blank(kSurfaceSize, kSurfaceSize)) {}

// Both map axes run opposite to the world's: the circuit seen from above, turned half round. A
// map with only one axis reversed would be its mirror image, turning left where the road turns
// right.
glm::vec2 Minimap::toMap(float x, float z) const { return {kMapUnits - (x * s_ + ox_), kMapUnits - (z * s_ + oz_)}; }

void Minimap::buildMinimap(const world::Track& track) {
  // A track without samples leaves the former outline and transform in force.
  if (track.samples.empty()) return;
  float minX = std::numeric_limits<float>::max(), minZ = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
  for (const auto& sample : track.samples) {
    minX = std::min(minX, sample.p.x), maxX = std::max(maxX, sample.p.x);
    minZ = std::min(minZ, sample.p.z), maxZ = std::max(maxZ, sample.p.z);
  }
  const float extent = std::max(maxX - minX, maxZ - minZ);
  // One scale for both axes keeps the shape; a track without extent gets 1 instead of a division
  // by zero.
  s_ = extent > 0 ? kSpan / extent : 1.0f;
  // For x from -100 to 160, the scale is 104 / 260 = 0.4 and the offset 8 + 40 = 48, so x spans 8
  // to 112.
  ox_ = (kMapUnits - (maxX - minX) * s_) / 2 - minX * s_;
  oz_ = (kMapUnits - (maxZ - minZ) * s_) / 2 - minZ * s_;

  auto outline = overlay::Image::blank(kSurfaceSize, kSurfaceSize);
  cairo_surface_flush(outline->surface());
  cairo_t* cr = cairo_create(outline->surface());
  cairo_scale(cr, kPixelsPerUnit, kPixelsPerUnit);
  for (const auto& sample : track.samples) {
    const glm::vec2 m = toMap(sample.p.x, sample.p.z);
    cairo_line_to(cr, m.x, m.y);
  }
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The dark stroke goes first; the narrower white one leaves 2 units of it on either side.
  cairo_set_line_width(cr, 9);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_flush(outline->surface());
  outline_ = std::move(outline);
}

void Minimap::drawMinimap(std::span<const glm::vec3> rivals, const glm::vec3* player) {
  clear(map_->surface());
  if (outline_) {
    cairo_t* cr = cairo_create(map_->surface());
    // Copied before scaling, since the outline is already in pixels.
    cairo_set_source_surface(cr, outline_->surface(), 0, 0);
    cairo_paint(cr);
    cairo_scale(cr, kPixelsPerUnit, kPixelsPerUnit);
    for (const glm::vec3& p : rivals) dot(cr, toMap(p.x, p.z), 3.6, 1.0, 90 / 255.0, 106 / 255.0);
    if (player) dot(cr, toMap(player->x, player->z), 5.0, 1.0, 210 / 255.0, 58 / 255.0);
    cairo_destroy(cr);
  }
  cairo_surface_flush(map_->surface());
}

}  // namespace ui
