/*
 * Turns an element subtree into pixels on a Cairo context. paintTree walks it in tree order, skips
 * branches without ink in the region and applies opacity, transform and clip; paintSelf then draws
 * decoration, image, custom drawing and text, in that order. Background and text colours come from
 * the element's animated state, the remaining looks from its computed style. Two caches save work:
 * blurred shadow masks, shared through the Painter, and a rasterised decoration kept on the
 * element. ownInk has to cover what paintSelf draws, because paintTree uses it to decide whether
 * to call it.
 */
#include "platform/overlay/painter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/overlay/alpha_blur.h"
#include "platform/overlay/layout.h"
#include "platform/overlay/text_engine.h"

namespace overlay {

namespace {

// An area, not a side length: 262144 pixels, which is 1 MiB at four bytes a pixel.
constexpr float kLargestCachedDecoration = 512 * 512;  // device pixels

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Limits the radius to half the shorter side, so opposite corners never overlap: a 40 by 20 box
// asked for 999 gets 10. A negative radius becomes 0.
float clampRadius(const Rect& r, float radius) { return std::max(0.0f, std::min(radius, std::min(r.w, r.h) / 2)); }

// The box inside border and padding, never of negative size. A box 100 wide with a border of 1 and
// padding of 8 on both sides leaves 82.
Rect contentBox(const Element& e) {
  const ComputedStyle& s = e.computed();
  const Rect& b = e.box();
  return {b.x + s.borderWidth + s.padding.left, b.y + s.borderWidth + s.padding.top,
          std::max(0.0f, b.w - 2 * s.borderWidth - s.padding.horizontal()),
          std::max(0.0f, b.h - 2 * s.borderWidth - s.padding.vertical())};
}

// The blur reach of a shadow: three standard deviations of blur/2.
float blurReach(float blur) { return blur * 1.5f; }

// The caller owns the returned pattern and must destroy it. A radial gradient takes its centre as
// fractions of the box and reaches to the farthest corner, so the last stop lands there.
cairo_pattern_t* gradientPattern(const Gradient& g, const Rect& box) {
  cairo_pattern_t* p;
  if (g.radial) {
    const float cx = box.x + g.cx * box.w, cy = box.y + g.cy * box.h;
    const float dx = std::max(std::fabs(cx - box.x), std::fabs(box.right() - cx));
    const float dy = std::max(std::fabs(cy - box.y), std::fabs(box.bottom() - cy));
    p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::hypot(dx, dy));
  } else {
    // The gradient line runs through the centre at the given angle and is just long enough for
    // the corners to take the end colours.
    const double a = g.angleDeg * M_PI / 180.0;
    // With y growing downwards, 0 degrees points up and 90 points right. For a 200 by 100 box at
    // 90 degrees the line is 200 long, from the left edge to the right.
    const double dx = std::sin(a), dy = -std::cos(a);
    const double len = std::fabs(box.w * dx) + std::fabs(box.h * dy);
    const double cx = box.x + box.w / 2.0, cy = box.y + box.h / 2.0;
    p = cairo_pattern_create_linear(cx - dx * len / 2, cy - dy * len / 2, cx + dx * len / 2, cy + dy * len / 2);
  }
  for (const GradientStop& s : g.stops)
    cairo_pattern_add_color_stop_rgba(p, s.at, s.color.r, s.color.g, s.color.b, s.color.a);
  return p;
}

// Fills the band between the rounded box and the same box shrunk by `width`.
void fillBand(cairo_t* cr, const Rect& box, float radius, float width, const Color& color) {
  cairo_save(cr);
  // Even-odd turns the inner outline into a hole. When the band is as wide as half the shorter
  // side, roundedRect adds no inner outline and the whole box is filled.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  roundedRect(cr, box, radius);
  roundedRect(cr, {box.x + width, box.y + width, box.w - 2 * width, box.h - 2 * width}, std::max(0.0f, radius - width));
  setColor(cr, color);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Strokes the border inside the rounded box in dashes three widths long with equal gaps, the
// pattern stretched a little so that a whole number of dashes goes round and the ends meet evenly.
void dashBand(cairo_t* cr, const Rect& box, float radius, float width, const Color& color) {
  const float half = width / 2;
  const Rect line{box.x + half, box.y + half, box.w - width, box.h - width};
  if (line.w <= 0 || line.h <= 0) return;
  const float r = clampRadius(line, std::max(0.0f, radius - half));
  // The straight sides lose a radius at both ends, 8r in all, and the four quarter arcs add one
  // full circle.
  const double perimeter = 2.0 * (line.w + line.h) - 8.0 * r + 2.0 * M_PI * r;
  // A square box of 100 by 50 with width 2 has a centre line of 98 by 48 and a perimeter of 292:
  // 292 / 12 rounds to 24 dashes, each 6.08 long instead of 6. The single dash entry serves for
  // both dash and gap.
  const double dashes = std::max(1.0, std::round(perimeter / (6.0 * width)));
  const double dash = perimeter / dashes / 2;
  cairo_save(cr);
  roundedRect(cr, line, r);
  cairo_set_line_width(cr, width);
  cairo_set_dash(cr, &dash, 1, 0);
  setColor(cr, color);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

// Appends to the current path without filling it, so callers can combine outlines for even-odd
// fills and clips. An empty rectangle adds nothing.
void roundedRect(cairo_t* cr, const Rect& r, float radius) {
  if (r.w <= 0 || r.h <= 0) return;
  const float rad = clampRadius(r, radius);
  if (rad <= 0) {
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    return;
  }
  // Without a new sub-path, Cairo would join the first arc to the current point of an earlier
  // outline with a line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.right() - rad, r.y + rad, rad, -M_PI / 2, 0);
  cairo_arc(cr, r.right() - rad, r.bottom() - rad, rad, 0, M_PI / 2);
  cairo_arc(cr, r.x + rad, r.bottom() - rad, rad, M_PI / 2, M_PI);
  cairo_arc(cr, r.x + rad, r.y + rad, rad, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

DecorationCache::~DecorationCache() {
  if (surface) cairo_surface_destroy(surface);
}

// Takes the surface away from the source, so that only one of the two destructors releases it.
DecorationCache::DecorationCache(DecorationCache&& o) noexcept
    : surface(std::exchange(o.surface, nullptr)),
      w(o.w),
      h(o.h),
      phaseX(o.phaseX),
      phaseY(o.phaseY),
      scale(o.scale),
      radius(o.radius),
      borderWidth(o.borderWidth),
      background(o.background),
      borderColor(o.borderColor),
      borderDashed(o.borderDashed),
      gradients(std::move(o.gradients)),
      rings(std::move(o.rings)),
      shadows(std::move(o.shadows)) {}

// Compares the inputs of the drawing and leaves the surface out. The comparison is exact, so the
// caller has to round sizes and phases first. A look added to paintDecoration must be added here
// too, or a stale copy would be reused.
bool DecorationCache::sameLook(const DecorationCache& o) const {
  return w == o.w && h == o.h && phaseX == o.phaseX && phaseY == o.phaseY && scale == o.scale && radius == o.radius &&
         borderWidth == o.borderWidth && background == o.background && borderColor == o.borderColor &&
         borderDashed == o.borderDashed && gradients == o.gradients && rings == o.rings && shadows == o.shadows;
}

Painter::~Painter() {
  for (auto& [key, mask] : shadowCache_) cairo_surface_destroy(mask);
}

Rect decorationInk(const ComputedStyle& s, const Rect& box) {
  Rect ink = box;
  // A shadow 20 blurred and 2 spread, without offset, grows the box by 30 + 2 = 32 on every side.
  // Rings and borders lie inside the box and need no room.
  for (const Shadow& sh : s.shadows)
    ink = ink.united(Rect{box.x + sh.x, box.y + sh.y, box.w, box.h}.outset(sh.spread + blurReach(sh.blur)));
  return ink;
}

Rect Painter::ownInk(const Element& e) {
  const ComputedStyle& s = e.computed();
  // A bare container paints nothing of its own, however large its box.
  Rect ink = hasDecoration(e) ? decorationInk(s, e.box_) : Rect{};
  // Custom drawing is counted as staying inside the box, and paintSelf does not clip it to that.
  if (e.image() || e.paintFn()) ink = ink.united(e.box_);
  if (!e.spans().empty()) {
    // Glyphs may reach a little past their line box.
    Rect text = e.box_.outset(std::max(2.0f, s.fontSize * 0.2f));
    if (e.text_) {
      const Rect c = contentBox(e);
      text = text.united(Rect{c.x, c.y, e.text_->metrics().width, e.text_->metrics().height}.outset(s.fontSize * 0.2f));
    }
    ink = ink.united(text);
    for (const Shadow& sh : s.textShadows)
      ink = ink.united(Rect{text.x + sh.x, text.y + sh.y, text.w, text.h}.outset(blurReach(sh.blur)));
  }
  return ink;
}

// Returns the blurred alpha mask of a rounded box, with room for the blur around it. Position and
// colour are not part of the key, so equal boxes share a mask wherever they stand and whatever
// their shadow colour. The cache owns the mask: callers must not destroy it, nor keep it past the
// next call, which may empty the cache.
cairo_surface_t* Painter::shadowMask(float w, float h, float radius, float blur, float scale) {
  const float parts[5] = {w, h, radius, blur, scale};
  const std::string key(reinterpret_cast<const char*>(parts), sizeof parts);
  if (auto it = shadowCache_.find(key); it != shadowCache_.end()) return it->second;
  // With 257 masks held, the next miss drops them all, which bounds the cache without tracking
  // use.
  if (shadowCache_.size() > 256) {
    for (auto& [k, m] : shadowCache_) cairo_surface_destroy(m);
    shadowCache_.clear();
  }
  const float pad = blurReach(blur);
  // A 100 by 40 box with blur 20 at scale 2 has a pad of 30 and needs (100 + 60) * 2 = 320 by (40
  // + 60) * 2 = 200 pixels.
  const int pw = static_cast<int>(std::ceil((w + 2 * pad) * scale)),
            ph = static_cast<int>(std::ceil((h + 2 * pad) * scale));
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(1, pw), std::max(1, ph));
  // The device scale lets the outline be drawn, and the mask later be placed, in overlay pixels.
  cairo_surface_set_device_scale(mask, scale, scale);
  cairo_t* mc = cairo_create(mask);
  roundedRect(mc, {pad, pad, w, h}, radius);
  cairo_set_source_rgba(mc, 0, 0, 0, 1);
  cairo_fill(mc);
  cairo_destroy(mc);
  // The blur works on the mask's own pixels, so the deviation of blur / 2 is scaled as well.
  blurAlpha(mask, blur / 2 * scale);
  shadowCache_[key] = mask;
  return mask;
}

void Painter::paintShadows(cairo_t* cr, const ComputedStyle& s, const Rect& box, float scale) {
  cairo_save(cr);
  // A drop shadow shows only outside the box, even under a see-through background.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  // The outer rectangle holds all the shadow ink with a margin; with the box as second outline,
  // the even-odd clip keeps what lies between the two.
  const Rect far = decorationInk(s, box).outset(4);
  cairo_rectangle(cr, far.x, far.y, far.w, far.h);
  roundedRect(cr, box, s.radius);
  cairo_clip(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Painted last to first, so the first shadow in the list ends on top.
  for (auto it = s.shadows.rbegin(); it != s.shadows.rend(); ++it) {
    const Shadow& sh = *it;
    if (!sh.color.visible()) continue;
    // A negative spread shrinks the shadow, possibly to nothing, in which case it is skipped.
    const Rect r{box.x + sh.x - sh.spread, box.y + sh.y - sh.spread, box.w + 2 * sh.spread, box.h + 2 * sh.spread};
    if (r.empty()) continue;
    // Square corners stay square however large the spread; rounded ones grow or shrink with it.
    const float radius = s.radius > 0 ? std::max(0.0f, s.radius + sh.spread) : 0;
    setColor(cr, sh.color);
    if (sh.blur <= 0) {
      roundedRect(cr, r, radius);
      cairo_fill(cr);
      continue;
    }
    const float pad = blurReach(sh.blur);
    // The mask holds its box at (pad, pad), so moving it back by the pad puts that box exactly on
    // r.
    cairo_mask_surface(cr, shadowMask(r.w, r.h, radius, sh.blur, scale), r.x - pad, r.y - pad);
  }
  cairo_restore(cr);
}

void Painter::paintText(cairo_t* cr, Element& e, float scale) {
  if (!e.text_) return;
  const ComputedStyle& s = e.computed_;
  const TextLayoutCache& text = *e.text_;
  const TextMetrics& m = text.metrics();
  const Rect c = contentBox(e);
  float x = c.x, y = c.y;
  // Text 80 wide in a content box of 200 moves by 60 when centred and by 120 when set right. Text
  // wider than the box gets a negative shift and starts left of it.
  if (!text.wraps()) {
    if (s.textAlign == TextAlign::Center)
      x += (c.w - m.width) / 2;
    else if (s.textAlign == TextAlign::Right)
      x += c.w - m.width;
  }
  // Text in a taller box (a button of fixed height) sits in the middle.
  if (c.h > m.height) y += (c.h - m.height) / 2;

  for (auto it = s.textShadows.rbegin(); it != s.textShadows.rend(); ++it) {
    const Shadow& sh = *it;
    if (!sh.color.visible()) continue;
    PangoRectangle ink;
    pango_layout_get_pixel_extents(text.layout(), &ink, nullptr);
    // The extra pixel keeps a margin around the glyphs even when the blur is 0.
    const float pad = blurReach(sh.blur) + 1;
    const float mx = x + static_cast<float>(ink.x) - pad, my = y + static_cast<float>(ink.y) - pad;
    const int pw = static_cast<int>(std::ceil((static_cast<float>(ink.width) + 2 * pad) * scale));
    const int ph = static_cast<int>(std::ceil((static_cast<float>(ink.height) + 2 * pad) * scale));
    if (pw <= 0 || ph <= 0) continue;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, pw, ph);
    cairo_surface_set_device_scale(mask, scale, scale);
    cairo_t* mc = cairo_create(mask);
    cairo_set_source_rgba(mc, 0, 0, 0, 1);
    // Draws the text relative to the mask's corner, which sits at (mx, my) in overlay pixels. This
    // mask is not cached: it is made and destroyed at each paint.
    TextEngine::draw(mc, text, x - mx, y - my);
    cairo_destroy(mc);
    blurAlpha(mask, sh.blur / 2 * scale);
    setColor(cr, sh.color);
    cairo_mask_surface(cr, mask, mx + sh.x, my + sh.y);
    cairo_surface_destroy(mask);
  }
  setColor(cr, e.anim_.color);
  TextEngine::draw(cr, text, x, y);
}

// Shared by ownInk and paintSelf, so that what counts as ink and what gets painted agree. The
// background is judged by its animated colour, so one fading in from transparent counts as soon as
// it shows.
bool Painter::hasDecoration(const Element& e) {
  const ComputedStyle& s = e.computed_;
  return !s.shadows.empty() || e.anim_.background.visible() || !s.gradients.empty() || !s.rings.empty() ||
         (s.borderWidth > 0 && s.borderColor.visible());
}

void Painter::paintDecoration(cairo_t* cr, const Element& e, const Rect& box, float scale) {
  const ComputedStyle& s = e.computed_;
  if (!s.shadows.empty()) paintShadows(cr, s, box, scale);
  if (e.anim_.background.visible() || !s.gradients.empty()) {
    roundedRect(cr, box, s.radius);
    if (e.anim_.background.visible()) {
      setColor(cr, e.anim_.background);
      // Preserving the path lets the colour and all gradients fill the same outline.
      cairo_fill_preserve(cr);
    }
    // Gradients are listed top first, so the last one goes down first.
    for (auto it = s.gradients.rbegin(); it != s.gradients.rend(); ++it) {
      cairo_pattern_t* p = gradientPattern(*it, box);
      cairo_set_source(cr, p);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(p);
    }
    // Drops the preserved outline. cairo_save does not set paths aside, so it would otherwise join
    // the even-odd fill of the next ring or border.
    cairo_new_path(cr);
  }
  // Rings all start at the box edge and are painted in list order, so a later one covers an
  // earlier one, unlike shadows and gradients. The border goes over them.
  for (const Ring& ring : s.rings)
    if (ring.color.visible() && ring.width > 0) fillBand(cr, box, s.radius, ring.width, ring.color);
  if (s.borderWidth > 0 && s.borderColor.visible()) {
    if (s.borderDashed)
      dashBand(cr, box, s.radius, s.borderWidth, s.borderColor);
    else
      fillBand(cr, box, s.radius, s.borderWidth, s.borderColor);
  }
}

void Painter::paintDecorationCached(cairo_t* cr, Element& e, float scale) {
  // Only worth it, and only exact, when drawing straight into device pixels at the display scale.
  // A plain rectangle (a fill or gradient and a solid border, without rounded corners, rings or
  // shadows) paints about as fast as its copy would be drawn, so it keeps none: for a backdrop
  // over the whole window that copy would hold megabytes.
  const ComputedStyle& look = e.computed_;
  const bool plainRectangle = look.radius <= 0 && look.rings.empty() && look.shadows.empty() && !look.borderDashed;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // Lets go of a copy left from a time when the element had a richer look.
  if (plainRectangle) e.decor_.reset();
  if (plainRectangle || m.xy != 0 || m.yx != 0 || std::fabs(m.xx - scale) > 1e-6 || std::fabs(m.yy - scale) > 1e-6) {
    paintDecoration(cr, e, e.box_, scale);
    return;
  }
  const Rect ink = decorationInk(e.computed_, e.box_);
  // A copy of a panel-sized box with its wide shadows would hold megabytes for the little it
  // saves when the box repaints: those paint directly (their shadow masks stay cached).
  if (ink.w * ink.h * scale * scale > kLargestCachedDecoration) {
    e.decor_.reset();
    paintDecoration(cr, e, e.box_, scale);
    return;
  }
  double dx = ink.x, dy = ink.y;
  cairo_user_to_device(cr, &dx, &dy);
  // Splits the position into a whole device pixel and a phase. At 10.3 the copy goes to pixel 10
  // with phase 0.3, stored as 19/64; moving the element by whole pixels keeps the phase and so the
  // copy.
  const double ox = std::floor(dx), oy = std::floor(dy);
  DecorationCache probe;
  // Sizes and sub-pixel phases are compared to 1/64 pixel, below what shows, so that text
  // measurements that wobble in the last digit do not defeat the cache.
  auto quantise = [](double v) { return static_cast<float>(std::round(v * 64) / 64); };
  probe.w = quantise(e.box_.w);
  probe.h = quantise(e.box_.h);
  probe.phaseX = quantise(dx - ox);
  probe.phaseY = quantise(dy - oy);
  probe.scale = scale;
  probe.background = e.anim_.background;
  const ComputedStyle& s = e.computed_;
  probe.gradients = s.gradients;
  probe.radius = s.radius;
  probe.rings = s.rings;
  probe.shadows = s.shadows;
  probe.borderWidth = s.borderWidth;
  probe.borderColor = s.borderColor;
  probe.borderDashed = s.borderDashed;
  // The animated background is part of the look, so a colour transition makes a new copy at each
  // step that changes it.
  if (!e.decor_ || !e.decor_->sameLook(probe)) {
    // An ink 50 wide at scale 1.5 with phase 0.25 needs 75.25, so 76 and one spare pixel.
    const int pw = static_cast<int>(std::ceil(ink.w * scale + probe.phaseX)) + 1;
    const int ph = static_cast<int>(std::ceil(ink.h * scale + probe.phaseY)) + 1;
    probe.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* dc = cairo_create(probe.surface);
    // Applied to points from the last call to the first: the ink's corner goes to the origin, is
    // scaled to device pixels, then shifted by the phase. The drawing thus falls on the pixel grid
    // as it would on the target.
    cairo_translate(dc, probe.phaseX, probe.phaseY);
    cairo_scale(dc, scale, scale);
    cairo_translate(dc, -ink.x, -ink.y);
    paintDecoration(dc, e, e.box_, scale);
    cairo_destroy(dc);
    e.decor_ = std::make_unique<DecorationCache>(std::move(probe));
  }
  cairo_save(cr);
  // ox and oy are whole device pixels, so without a matrix the copy lands pixel on pixel and is
  // not resampled.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, e.decor_->surface, ox, oy);
  cairo_paint(cr);
  cairo_restore(cr);
}

void Painter::paintSelf(cairo_t* cr, Element& e, float scale, PaintStats& stats) {
  const ComputedStyle& s = e.computed_;
  const Rect& box = e.box_;
  bool drew = false;
  // A backdrop element's decoration is left to paintBackdrop; its image, custom drawing and text
  // are still painted here.
  if (hasDecoration(e) && !e.backdrop_) {
    paintDecorationCached(cr, e, scale);
    drew = true;
  }
  if (e.image() && !box.empty()) {
    const Rect c = contentBox(e);
    cairo_save(cr);
    // Clipped to the rounded outer box but stretched to the content box, each axis on its own: a
    // 600 by 300 image in a 200 by 200 content box is scaled by 1/3 and 2/3.
    roundedRect(cr, box, s.radius);
    cairo_clip(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, c.w / static_cast<float>(e.image()->width()), c.h / static_cast<float>(e.image()->height()));
    cairo_set_source_surface(cr, e.image()->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    drew = true;
  }
  if (e.paintFn()) {
    cairo_save(cr);
    // The callback draws with the box's top left corner as origin; the restore undoes its changes
    // to the graphics state.
    cairo_translate(cr, box.x, box.y);
    e.paintFn()(cr, box.w, box.h);
    cairo_restore(cr);
    drew = true;
  }
  if (!e.spans().empty()) {
    paintText(cr, e, scale);
    drew = true;
  }
  if (drew) ++stats.elementsPainted;
}

void Painter::paintTree(cairo_t* cr, Element& e, const Rect& region, float scale, bool asLayerRoot,
                        std::uint64_t layerUid, PaintStats& stats) {
  // paintedInk_ stands for the whole subtree here: when it misses the region, the children are not
  // visited either.
  if (!shown(e) || e.paintedInk_.intersected(region).empty()) return;
  const float opacity = asLayerRoot ? 1.0f : e.anim_.effOpacity;
  if (opacity <= 0.0f) return;
  const bool transformed = !asLayerRoot && e.shownTransformed();
  Rect childRegion = region;
  cairo_save(cr);
  // Element and children are drawn opaque into the group and faded once, so overlapping parts do
  // not show through each other.
  const bool group = opacity < 1.0f;
  if (group) {
    // A group is drawn into a scratch surface the size of the clip: keep that to where this
    // subtree draws rather than the whole layer.
    const Rect& ink = e.paintedInk_;
    const double x0 = std::floor(ink.x) - 1, y0 = std::floor(ink.y) - 1;
    cairo_rectangle(cr, x0, y0, std::ceil(ink.right()) + 1 - x0, std::ceil(ink.bottom()) + 1 - y0);
    cairo_clip(cr);
  }
  if (transformed) {
    const float cx = e.box_.x + e.box_.w / 2, cy = e.box_.y + e.box_.h / 2;
    // Scales about the box's centre, then moves: at scale 0.5 a box from 0 to 100 shows from 25 to
    // 75 before tx is added.
    cairo_translate(cr, cx + e.anim_.tx, cy + e.anim_.ty);
    cairo_scale(cr, e.anim_.effScale, e.anim_.effScale);
    cairo_translate(cr, -cx, -cy);
    childRegion = e.paintedInk_;  // the region no longer lines up with the children's boxes
  }
  if (group) cairo_push_group(cr);
  // An element assigned to another layer is not drawn here, but the walk goes on, since its
  // children may belong to this one.
  if (e.layerUid_ == layerUid && !ownInk(e).intersected(childRegion).empty()) paintSelf(cr, e, scale, stats);
  // Clipping starts after the element itself is painted, so its shadows may leave the box while
  // its children may not.
  if (e.computed_.clip || e.computed_.scroll) {
    roundedRect(cr, e.box_, e.computed_.radius);
    cairo_clip(cr);
  }
  for (const auto& c : e.children())
    if (!c->inLayer_) paintTree(cr, *c, childRegion, scale, false, layerUid, stats);
  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, opacity);
  }
  // Undoes clip and transform together, so the next sibling starts from the parent's state.
  cairo_restore(cr);
}

}  // namespace overlay
