/*
 * Keeps a large, simple element background as a strip one device pixel thick and stretches it over
 * the box when drawing, instead of storing every pixel. `plainBackdrop` and `paintedPlainly` test
 * whether an element's look and its ancestors allow this. `refreshBackdrop` renders the strip into
 * the layer's `LayerBackdrop` and rebuilds it when box, scale, colour or gradients differ;
 * `composeBackdrop` then draws it. `refreshBackdrop` does not repeat the tests, so its element
 * must already have passed `plainBackdrop`.
 */
#include "platform/overlay/backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/overlay/painter.h"

namespace overlay {

namespace {

enum class Axis { None, Vertical, Horizontal };  // the way the colour changes

// Tolerates float rounding: 100.0004 counts as whole, 100.01 does not.
bool whole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

// The single direction the element's gradients run in, or false when they run in several or
// in a slanted or circular one.
bool gradientAxis(const ComputedStyle& s, Axis& axis) {
  // Stays None without gradients: a flat colour, for which a single pixel is enough.
  axis = Axis::None;
  for (const Gradient& g : s.gradients) {
    if (g.radial) return false;
    // Folds opposite directions together: 0 and 180 give 0, 90 and 270 give 90, while 45 matches
    // neither and is refused.
    const float turn = std::fmod(std::fabs(g.angleDeg), 180.0f);
    const Axis along = turn == 0.0f ? Axis::Vertical : turn == 90.0f ? Axis::Horizontal : Axis::None;
    if (along == Axis::None || (axis != Axis::None && axis != along)) return false;
    axis = along;
  }
  return true;
}

}  // namespace

bool plainBackdrop(const Element& e, float scale, float minArea) {
  const ComputedStyle& s = e.computed();
  const Rect& b = e.box();
  Axis axis;
  if (e.image() || e.paintFn() || !e.spans().empty() || b.empty() || b.w * b.h < minArea) return false;
  // These vary along the side that the strip reduces to one pixel, or reach outside the box, so
  // stretching could not reproduce them.
  if (s.radius > 0 || !s.rings.empty() || !s.shadows.empty() || (s.borderWidth > 0 && s.borderColor.visible()))
    return false;
  if (!e.shownBackground().visible() && s.gradients.empty()) return false;
  // Edges must fall on device pixels, as a partly covered edge would need its own shade. At scale
  // 1.5 a width of 100 gives 150 and passes; 101 gives 151.5 and fails.
  return gradientAxis(s, axis) && whole(b.x * scale) && whole(b.y * scale) && whole(b.w * scale) && whole(b.h * scale);
}

bool paintedPlainly(const Element& e, const Element* layerRoot) {
  // Stops short of `layerRoot`, whose own opacity, transform and clip are not examined. The
  // element's own clip or scroll is accepted too; an ancestor's is not.
  for (const Element* p = &e; p && p != layerRoot; p = p->parent()) {
    if (p->shownOpacity() < 1.0f || p->shownTransformed()) return false;
    if (p != &e && (p->computed().clip || p->computed().scroll)) return false;
  }
  return true;
}

// Returns whether the backdrop changed, which includes dropping an existing one when `e` is null.
bool refreshBackdrop(OverlayLayer& layer, const Element* e, Painter& painter, float scale) {
  if (!e) {
    const bool had = layer.backdrop != nullptr;
    layer.backdrop.reset();
    return had;
  }
  const ComputedStyle& s = e->computed();
  LayerBackdrop* b = layer.backdrop.get();
  // Compares the shown background, so a colour in transition rebuilds the strip as it moves.
  if (b && b->box == e->box() && b->scale == scale && b->background == e->shownBackground() &&
      b->gradients == s.gradients)
    return false;
  if (!b) {
    layer.backdrop = std::make_unique<LayerBackdrop>();
    b = layer.backdrop.get();
  }
  b->box = e->box();
  b->scale = scale;
  b->background = e->shownBackground();
  b->gradients = s.gradients;
  b->changed = true;

  Axis axis;
  gradientAxis(s, axis);
  const int dw = std::max(1, static_cast<int>(std::lround(b->box.w * scale)));
  const int dh = std::max(1, static_cast<int>(std::lround(b->box.h * scale)));
  // A 1920 by 1080 box at scale 1 with a vertical gradient needs 1 by 1080 pixels: 4,320 bytes
  // instead of 8,294,400.
  const int sw = axis == Axis::Horizontal ? dw : 1, sh = axis == Axis::Vertical ? dh : 1;
  b->strip.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh));
  // The strip is the box's middle column (or row, or pixel) in device pixels.
  cairo_t* cr = cairo_create(b->strip.get());
  const double ox = b->box.x * scale + (axis == Axis::Horizontal ? 0 : dw / 2);
  const double oy = b->box.y * scale + (axis == Axis::Vertical ? 0 : dh / 2);
  // The offset is in device pixels, so it is set before the scale; cairo then scales a point first
  // and shifts it afterwards.
  cairo_translate(cr, -ox, -oy);
  cairo_scale(cr, scale, scale);
  painter.paintBackdrop(cr, *e, scale);
  cairo_destroy(cr);
  // cairo may hold back drawing, so it must be flushed before the pixels are read directly.
  cairo_surface_flush(b->strip.get());

  // Where the strip is wholly transparent nothing shows: leave that part out of what is drawn.
  const unsigned char* data = cairo_image_surface_get_data(b->strip.get());
  const int length = sw * sh;
  int first = length, last = -1;
  for (int i = 0; i < length; ++i) {
    std::uint32_t pixel;
    std::memcpy(&pixel, data + 4 * i, 4);  // a strip's pixels are contiguous: one row or one column of 4 bytes
    // ARGB32 keeps alpha in the top 8 bits of a native-endian word.
    if (pixel >> 24) {
      first = std::min(first, i);
      last = i;
    }
  }
  Rect inked = b->box;
  if (last < 0) {
    inked = {};
  } else if (axis == Axis::Vertical) {
    // With first 100, last 299 and scale 2, the part starts 50 units down and is 100 high.
    // Transparent gaps between the two ends stay included.
    inked.y = b->box.y + static_cast<float>(first) / scale;
    inked.h = static_cast<float>(last + 1 - first) / scale;
  } else if (axis == Axis::Horizontal) {
    inked.x = b->box.x + static_cast<float>(first) / scale;
    inked.w = static_cast<float>(last + 1 - first) / scale;
  }
  b->inked = inked;
  return true;
}

void composeBackdrop(cairo_t* cr, const LayerBackdrop& b) {
  if (!b.strip || b.inked.empty()) return;
  cairo_save(cr);
  cairo_rectangle(cr, b.inked.x, b.inked.y, b.inked.w, b.inked.h);
  cairo_clip(cr);
  cairo_translate(cr, b.box.x, b.box.y);
  cairo_surface_t* strip = b.strip.get();
  cairo_scale(cr, b.box.w / cairo_image_surface_get_width(strip), b.box.h / cairo_image_surface_get_height(strip));
  cairo_set_source_surface(cr, strip, 0, 0);
  // Both settings belong to the current source, so they follow `cairo_set_source_surface`. Nearest
  // keeps neighbouring strip pixels from blending, and pad repeats the edge pixel instead of
  // fading to transparent.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace overlay
