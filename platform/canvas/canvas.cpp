/*
 * Implements an HTML-canvas-like 2D drawing surface on a Cairo image, with Pango laying out text.
 * Colours, gradients, global alpha, font and text alignment live in a stack of State records,
 * while the transform, clip and line settings live in Cairo's own stack; save and restore move
 * both together. Drawing calls take the top State, set it as Cairo's source and paint, going
 * through a temporary group when a gradient must be faded. Plain rectangles may bypass Cairo and
 * write the pixels directly, so surface flushes and dirty marks keep both views of the image in
 * step.
 */
#include "platform/canvas/canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "platform/gfx/color.h"

namespace canvas {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Components run from 0 to 1 and are not premultiplied by alpha, which is the form
// cairo_set_source_rgba expects.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

Rgba rgbaFromText(std::string_view text) {
  // A colour that does not parse leaves the style as transparent black.
  const auto c = gfx::parseColor(text);
  if (!c) return {0, 0, 0, 0};
  return {c->r / 255.0, c->g / 255.0, c->b / 255.0, c->a / 255.0};
}

struct Font {
  std::string family = "sans-serif";
  int weight = 400;
  bool italic = false;
  double px = 10.0;
};

// Reads style and weight words in whatever order they come until a size in px ends the loop; the
// rest of the text is the family. For "italic 600 16px Arial" this gives italic, weight 600, 16
// pixels and family Arial. A missing size or family, or an unknown word before the size, rejects
// the whole text, so the caller never gets a half-applied font.
std::optional<Font> parseFont(std::string_view text) {
  Font font;
  std::size_t pos = 0;
  auto skipSpace = [&] {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  };
  while (true) {
    skipSpace();
    std::size_t end = pos;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string_view word = text.substr(pos, end - pos);
    if (word.empty()) return std::nullopt;
    if (word.size() > 2 && word.substr(word.size() - 2) == "px") {
      const std::string number(word.substr(0, word.size() - 2));
      char* stop = nullptr;
      const double px = std::strtod(number.c_str(), &stop);
      // The number must use up the whole word before "px", and the negated comparison refuses NaN
      // along with zero and negative sizes.
      if (stop == number.c_str() || *stop != '\0' || !(px > 0.0)) return std::nullopt;
      font.px = px;
      pos = end;
      break;
    }
    if (word == "italic" || word == "oblique") {
      font.italic = true;
    } else if (word == "bold") {
      font.weight = 700;
    } else if (word == "normal") {
      font.weight = 400;
    } else if (std::isdigit(static_cast<unsigned char>(word[0]))) {
      // A word that starts with a digit but is not a px size is taken as a numeric weight, held
      // within 100 to 1000.
      font.weight = std::clamp(std::atoi(std::string(word).c_str()), 100, 1000);
    } else {
      return std::nullopt;
    }
    pos = end;
  }
  skipSpace();
  std::string family;
  // Quotes are dropped but commas stay, so a fallback list reaches Pango as a comma-separated
  // family list.
  for (char c : text.substr(pos))
    if (c != '"' && c != '\'') family += c;
  if (family.empty()) return std::nullopt;
  font.family = family;
  return font;
}

// A Pango layout of `text` in `font` for drawing on `cr`; the caller unrefs it.
PangoLayout* makeLayout(cairo_t* cr, PangoFontMap* fontMap, const Font& font, std::string_view text) {
  PangoLayout* layout = nullptr;
  // With a font map of its own the canvas finds fonts there instead of in Pango's default map. The
  // layout keeps its own reference to the context, so the local one is released at once.
  if (fontMap) {
    PangoContext* context = pango_font_map_create_context(fontMap);
    pango_cairo_update_context(cr, context);
    layout = pango_layout_new(context);
    g_object_unref(context);
  } else {
    layout = pango_cairo_create_layout(cr);
  }
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, font.family.c_str());
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(font.weight));
  pango_font_description_set_style(desc, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // An absolute size is in pixels; the ordinary size call would take points and scale them by the
  // font resolution.
  pango_font_description_set_absolute_size(desc, font.px * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  // The length is passed because a string_view need not end in a null character.
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return layout;
}

}  // namespace

// Holds the part of the drawing state that Cairo does not keep in this form. When a gradient is
// set it takes precedence over the colour beside it. The clipped flag records that a clip was
// applied at this save level or inherited from an outer one, which blendSolidRect needs to know.
struct Canvas::State {
  Rgba fillColor{0, 0, 0, 1};
  std::optional<Gradient> fillGradient;
  Rgba strokeColor{0, 0, 0, 1};
  std::optional<Gradient> strokeGradient;
  double alpha = 1.0;
  Font font;
  TextAlign align = TextAlign::Left;
  TextBaseline baseline = TextBaseline::Alphabetic;
  bool clipped = false;
};

Canvas::Canvas(int width, int height) { resize(width, height); }

Canvas::~Canvas() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// Starts over with a blank transparent surface and a new context, so pixels, path, transform, clip
// and all saved states are lost. Sizes below 1 become 1, which keeps the surface drawable and the
// divisions in drawImage away from zero.
void Canvas::resize(int width, int height) {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cr_ = cairo_create(surface_);
  // Cairo's own default line width is 2, so the canvas default of 1 has to be set explicitly.
  cairo_set_line_width(cr_, 1.0);
  cairo_set_miter_limit(cr_, 10.0);
  states_.assign(1, State{});
}

// The new entry starts as a copy of the current one, so styles carry on unchanged until they are
// set. The current path is not part of what Cairo saves, and it therefore survives both save and
// restore.
void Canvas::save() {
  states_.push_back(states_.back());
  cairo_save(cr_);
}

// The bottom State must stay, because the other methods read states_.back() without checking. The
// guard also keeps Cairo from an unmatched cairo_restore, which would put the context in a lasting
// error state.
void Canvas::restore() {
  if (states_.size() < 2) return;  // an unmatched restore is ignored
  states_.pop_back();
  cairo_restore(cr_);
}

// The gradient has to be cleared here, since applySource would otherwise go on preferring it to
// the new colour.
void Canvas::setFillStyle(std::string_view color) {
  states_.back().fillColor = rgbaFromText(color);
  states_.back().fillGradient.reset();
}

void Canvas::setFillRgba(double r, double g, double b, double a) {
  states_.back().fillColor = {std::clamp(r, 0.0, 1.0), std::clamp(g, 0.0, 1.0), std::clamp(b, 0.0, 1.0),
                              std::clamp(a, 0.0, 1.0)};
  states_.back().fillGradient.reset();
}

void Canvas::setFillStyle(const Gradient& gradient) { states_.back().fillGradient = gradient; }

void Canvas::setStrokeStyle(std::string_view color) {
  states_.back().strokeColor = rgbaFromText(color);
  states_.back().strokeGradient.reset();
}

void Canvas::setStrokeStyle(const Gradient& gradient) { states_.back().strokeGradient = gradient; }

void Canvas::setGlobalAlpha(double alpha) {
  // Values outside 0 to 1, and NaN, leave the current alpha in place.
  if (alpha >= 0.0 && alpha <= 1.0) states_.back().alpha = alpha;
}

double Canvas::globalAlpha() const { return states_.back().alpha; }

void Canvas::setLineWidth(double width) {
  // Zero, negative and non-finite widths are ignored and the previous width stays.
  if (width > 0.0 && std::isfinite(width)) cairo_set_line_width(cr_, width);
}

void Canvas::setLineJoin(LineJoin join) {
  cairo_set_line_join(cr_, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                           : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                     : CAIRO_LINE_JOIN_MITER);
}

void Canvas::setLineCap(LineCap cap) {
  cairo_set_line_cap(cr_, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                          : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                   : CAIRO_LINE_CAP_BUTT);
}

void Canvas::setFont(std::string_view font) {
  // An unparseable font leaves the current one, as a canvas does.
  if (auto parsed = parseFont(font)) states_.back().font = *parsed;
}

void Canvas::setTextAlign(TextAlign align) { states_.back().align = align; }
void Canvas::setTextBaseline(TextBaseline baseline) { states_.back().baseline = baseline; }

void Canvas::translate(double x, double y) { cairo_translate(cr_, x, y); }
void Canvas::rotate(double radians) { cairo_rotate(cr_, radians); }

void Canvas::scale(double sx, double sy) {
  // A zero factor would make the matrix singular, and Cairo would then refuse all further drawing
  // on this context.
  if (sx != 0.0 && sy != 0.0) cairo_scale(cr_, sx, sy);
}

void Canvas::setTransform(double a, double b, double c, double d, double e, double f) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, a, b, c, d, e, f);
  // The inversion is only a test, but it overwrites m, so the matrix has to be filled in again
  // before it is set.
  if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return;  // singular: ignored
  cairo_matrix_init(&m, a, b, c, d, e, f);
  cairo_set_matrix(cr_, &m);
}

void Canvas::resetTransform() { cairo_identity_matrix(cr_); }

// Sets the fill or stroke style as Cairo's source. Solid colours carry the global alpha
// themselves; gradients are painted through a group (see paintWithAlpha).
void Canvas::applySource(bool forStroke) {
  const State& s = states_.back();
  const auto& gradient = forStroke ? s.strokeGradient : s.fillGradient;
  if (gradient) {
    cairo_set_source(cr_, gradient->pattern());
    return;
  }
  const Rgba& c = forStroke ? s.strokeColor : s.fillColor;
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * s.alpha);
}

// Ends the group that the caller opened with cairo_push_group and paints the result once with the
// global alpha. Each push must be matched by one call here, because the group also saves and
// restores Cairo's state.
void Canvas::paintWithAlpha() {
  cairo_pop_group_to_source(cr_);
  cairo_paint_with_alpha(cr_, states_.back().alpha);
}

// Generated noise fills thousands of tiny rectangles; a solid axis-aligned rectangle without a
// clip is blended straight into the pixels, with the edge pixels weighted by the area covered as
// Cairo would. Returns false when the general path has to draw it.
bool Canvas::blendSolidRect(double x, double y, double w, double h) {
  const State& s = states_.back();
  // Gradients need Cairo's source patterns, and the loops below know nothing of clip regions.
  if (s.fillGradient || s.clipped) return false;
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  // Only a pure translation passes; scaling, rotation or skew goes to the general path.
  if (m.xx != 1.0 || m.yy != 1.0 || m.xy != 0.0 || m.yx != 0.0) return false;
  // Returning true means the request is dealt with, so rectangles with NaN or infinite values draw
  // nothing and never reach Cairo.
  if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h))) return true;
  double x0 = x + m.x0, y0 = y + m.y0, x1 = x0 + w, y1 = y0 + h;
  // A negative width or height covers the same area from the opposite corner, so the edges are put
  // in order before being limited to the surface.
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  x0 = std::max(x0, 0.0), y0 = std::max(y0, 0.0);
  x1 = std::min(x1, static_cast<double>(width_)), y1 = std::min(y1, static_cast<double>(height_));
  const double a = s.fillColor.a * s.alpha;
  if (x1 <= x0 || y1 <= y0 || a <= 0.0) return true;
  // Cairo must finish pending drawing before the memory is touched, and must be told of the change
  // afterwards, or it may work from outdated contents.
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  const double r = s.fillColor.r * 255.0, g = s.fillColor.g * 255.0, b = s.fillColor.b * 255.0;
  // Fully covered pixels of an opaque fill are simply replaced.
  const std::uint32_t opaque = 0xff000000u | static_cast<std::uint32_t>(std::lround(r)) << 16 |
                               static_cast<std::uint32_t>(std::lround(g)) << 8 |
                               static_cast<std::uint32_t>(std::lround(b));
  for (int py = static_cast<int>(y0); py < y1; ++py) {
    // Share of this pixel row that the rectangle covers. With y0 = 2.25 and y1 = 4.5, rows 2, 3
    // and 4 get 0.75, 1 and 0.5. Columns are weighted the same way, and the product of the two is
    // the area covered.
    const double cy = std::min(py + 1.0, y1) - std::max(static_cast<double>(py), y0);
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(py) * stride);
    for (int px = static_cast<int>(x0); px < x1; ++px) {
      const double cx = std::min(px + 1.0, x1) - std::max(static_cast<double>(px), x0);
      const double k = a * cx * cy;  // source alpha after coverage
      if (k >= 1.0) {
        row[px] = opaque;
        continue;
      }
      const std::uint32_t d = row[px];
      const double keep = 1.0 - k;
      // The surface holds premultiplied colour, so source times k plus destination times 1 - k is
      // the complete source-over blend, and alpha follows the same formula with a source of 255.
      // Red at k = 0.5 over opaque black gives alpha 255 and red 127.5, rounded to 128.
      auto channel = [&](double src, int shift) {
        return static_cast<std::uint32_t>(std::lround(src * k + ((d >> shift) & 0xff) * keep)) << shift;
      };
      row[px] = channel(255.0, 24) | channel(r, 16) | channel(g, 8) | channel(b, 0);
    }
  }
  cairo_surface_mark_dirty(surface_);
  return true;
}

// Runs a drawing step on an empty path and then puts the caller's path back, so rectangles and
// text do not disturb a path under construction. The copy is in user coordinates, so draw must
// leave the transform as it found it.
template <typename Draw>
void Canvas::onOwnPath(Draw draw) {
  cairo_path_t* kept = cairo_has_current_point(cr_) ? cairo_copy_path(cr_) : nullptr;
  cairo_new_path(cr_);
  draw();
  cairo_new_path(cr_);
  if (kept) {
    cairo_append_path(cr_, kept);
    cairo_path_destroy(kept);
  }
}

void Canvas::fillRect(double x, double y, double w, double h) {
  // True covers both a finished blend and a rectangle with nothing to draw; the Cairo path below
  // runs only for what the fast path cannot handle.
  if (blendSolidRect(x, y, w, h)) return;
  onOwnPath([&] {
    cairo_rectangle(cr_, x, y, w, h);
    fill();
  });
}

void Canvas::strokeRect(double x, double y, double w, double h) {
  onOwnPath([&] {
    cairo_rectangle(cr_, x, y, w, h);
    stroke();
  });
}

void Canvas::clearRect(double x, double y, double w, double h) {
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  // The clear operator sets the covered pixels to transparent black whatever the source is, within
  // any current clip. The surrounding save and restore bring the normal operator back.
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void Canvas::beginPath() { cairo_new_path(cr_); }
void Canvas::moveTo(double x, double y) { cairo_move_to(cr_, x, y); }

// Without a current point the line has no start, so the call only begins a subpath at the given
// point.
void Canvas::lineTo(double x, double y) {
  if (cairo_has_current_point(cr_))
    cairo_line_to(cr_, x, y);
  else
    cairo_move_to(cr_, x, y);
}

void Canvas::quadraticCurveTo(double cpx, double cpy, double x, double y) {
  // With no current point the curve starts at its control point, and the query below then has a
  // defined position to return.
  if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, cpx, cpy);
  double x0 = 0, y0 = 0;
  // The start point is needed for the conversion. From (0, 0) with control (30, 60) to (60, 0),
  // the cubic's control points become (20, 40) and (40, 40).
  cairo_get_current_point(cr_, &x0, &y0);
  // The quadratic as a cubic: control points two thirds of the way to the quadratic's one.
  cairo_curve_to(cr_, x0 + 2.0 / 3.0 * (cpx - x0), y0 + 2.0 / 3.0 * (cpy - y0), x + 2.0 / 3.0 * (cpx - x),
                 y + 2.0 / 3.0 * (cpy - y), x, y);
}

void Canvas::bezierCurveTo(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y) {
  if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, cp1x, cp1y);
  cairo_curve_to(cr_, cp1x, cp1y, cp2x, cp2y, x, y);
}

// Turns the two angles into a sweep in the requested direction and rebuilds the end angle from it.
// A sweep of a full turn or more becomes exactly one circle; others are brought into the range
// from zero to one turn. Clockwise from 0 to -pi/2 has a sweep of -pi/2, which becomes 3 pi/2, so
// three quarters of the circle are drawn.
void Canvas::arc(double x, double y, double radius, double startAngle, double endAngle, bool counterClockwise) {
  if (!(radius >= 0.0)) return;  // a negative radius is an error on a canvas: nothing drawn
  double sweep = counterClockwise ? startAngle - endAngle : endAngle - startAngle;
  if (sweep >= kTwoPi) {
    endAngle = counterClockwise ? startAngle - kTwoPi : startAngle + kTwoPi;
  } else {
    sweep = std::fmod(sweep, kTwoPi);
    // fmod keeps the sign of its first argument, so a negative remainder needs one turn added.
    if (sweep < 0) sweep += kTwoPi;
    endAngle = counterClockwise ? startAngle - sweep : startAngle + sweep;
  }
  if (counterClockwise)
    cairo_arc_negative(cr_, x, y, radius, startAngle, endAngle);
  else
    cairo_arc(cr_, x, y, radius, startAngle, endAngle);
}

void Canvas::ellipse(double x, double y, double rx, double ry, double rotation, double startAngle, double endAngle,
                     bool counterClockwise) {
  if (!(rx >= 0.0) || !(ry >= 0.0)) return;
  // A zero radius would make the scaling below singular, so the shape is reduced to its centre,
  // joined to the current path by a line.
  if (rx == 0.0 || ry == 0.0) {
    lineTo(x, y);
    return;
  }
  // The ellipse is a unit circle drawn under a temporary transform. Cairo transforms points as
  // they are added to the path, so the shape stays when the old matrix returns, and a later stroke
  // keeps an even line width.
  cairo_matrix_t saved;
  cairo_get_matrix(cr_, &saved);
  cairo_translate(cr_, x, y);
  cairo_rotate(cr_, rotation);
  cairo_scale(cr_, rx, ry);
  arc(0.0, 0.0, 1.0, startAngle, endAngle, counterClockwise);
  cairo_set_matrix(cr_, &saved);
}

void Canvas::rect(double x, double y, double w, double h) { cairo_rectangle(cr_, x, y, w, h); }

void Canvas::roundRect(double x, double y, double w, double h, double radius) {
  // The radius is at most half the shorter side, so opposite corners cannot overlap: a 100 by 30
  // rectangle asked for radius 20 gets 15.
  const double r = std::clamp(radius, 0.0, std::min(std::fabs(w), std::fabs(h)) / 2.0);
  const double pi = std::numbers::pi;
  // Starting a new subpath stops the first arc from being joined to an earlier point. Cairo itself
  // adds the straight sides between the arcs, and closing the path adds the last one.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr_, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr_, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr_);
}

void Canvas::closePath() {
  if (cairo_has_current_point(cr_)) cairo_close_path(cr_);
}

void Canvas::fill(FillRule rule) {
  cairo_set_fill_rule(cr_, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  // A gradient cannot carry the global alpha in its source as a solid colour does, so it is drawn
  // at full strength into a group and faded as a whole. At alpha 1 the group would change nothing
  // and is skipped.
  const bool group = states_.back().fillGradient && states_.back().alpha < 1.0;
  if (group) cairo_push_group(cr_);
  applySource(false);
  // The path is kept, so the same shape can be filled and then stroked or clipped.
  cairo_fill_preserve(cr_);
  if (group) paintWithAlpha();
}

void Canvas::stroke() {
  const bool group = states_.back().strokeGradient && states_.back().alpha < 1.0;
  if (group) cairo_push_group(cr_);
  applySource(true);
  cairo_stroke_preserve(cr_);
  if (group) paintWithAlpha();
}

// Narrows the current clip to its overlap with the path, and keeps the path. Nothing here widens a
// clip again except restore or resize, and the flag returns to its old value along with the
// matching State.
void Canvas::clip(FillRule rule) {
  cairo_set_fill_rule(cr_, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_clip_preserve(cr_);
  states_.back().clipped = true;
}

// Shared by filled and stroked text. It measures the layout, finds the top left corner that puts
// the requested anchor at (x, y), and draws from there.
void Canvas::layoutText(std::string_view text, double x, double y, bool strokeIt) {
  const State& s = states_.back();
  PangoLayout* layout = makeLayout(cr_, fontMap_, s.font, text);

  PangoRectangle logical;
  // Pango measures in units of 1 / PANGO_SCALE, hence the divisions. The logical box includes the
  // font's line height, so vertical placement does not jump with the letters in the text.
  pango_layout_get_extents(layout, nullptr, &logical);
  const double w = logical.width / double(PANGO_SCALE);
  const double h = logical.height / double(PANGO_SCALE);
  const double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
  double left = x;
  // For text 80 wide at x = 200, centring starts it at 160 and right alignment at 120.
  if (s.align == TextAlign::Center) left -= w / 2.0;
  if (s.align == TextAlign::Right) left -= w;
  // Pango draws from the top of the layout, so for alphabetic alignment the baseline's distance
  // from the top is subtracted: y = 100 with a baseline at 15 gives a top of 85.
  double top = y - baseline;
  if (s.baseline == TextBaseline::Top) top = y;
  if (s.baseline == TextBaseline::Middle) top = y - h / 2.0;
  if (s.baseline == TextBaseline::Bottom) top = y - h;

  onOwnPath([&] {
    // The move has to happen inside onOwnPath, which has just emptied the path; both Pango calls
    // below place the layout at the current point.
    cairo_move_to(cr_, left, top);
    const bool group = (strokeIt ? s.strokeGradient : s.fillGradient) && s.alpha < 1.0;
    if (group) cairo_push_group(cr_);
    applySource(strokeIt);
    if (strokeIt) {
      // Stroking needs the glyph outlines as a path, while filled text is rendered as glyphs
      // directly.
      pango_cairo_layout_path(cr_, layout);
      cairo_stroke(cr_);
    } else {
      pango_cairo_show_layout(cr_, layout);
    }
    if (group) paintWithAlpha();
  });
  g_object_unref(layout);
}

void Canvas::fillText(std::string_view text, double x, double y) { layoutText(text, x, y, false); }
void Canvas::strokeText(std::string_view text, double x, double y) { layoutText(text, x, y, true); }

// Uses the same layout and font as drawing, so the width matches what fillText uses for alignment.
// Ascent and descent are the parts of the logical height above and below the baseline.
TextMetrics Canvas::measureText(std::string_view text) {
  const State& s = states_.back();
  PangoLayout* layout = makeLayout(cr_, fontMap_, s.font, text);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  TextMetrics m;
  m.width = logical.width / double(PANGO_SCALE);
  m.ascent = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
  m.descent = logical.height / double(PANGO_SCALE) - m.ascent;
  g_object_unref(layout);
  return m;
}

void Canvas::drawImage(const Canvas& source, double dx, double dy) {
  drawImage(source, dx, dy, source.width_, source.height_);
}

void Canvas::drawImage(const Canvas& source, double dx, double dy, double dw, double dh) {
  // A canvas cannot be drawn onto itself here, and a zero size would give a singular scale.
  if (&source == this || dw == 0.0 || dh == 0.0) return;
  cairo_surface_flush(source.surface_);
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_translate(cr_, dx, dy);
  // After this scale one user unit is one source pixel, so source and rectangle can be given in
  // the source's own dimensions.
  cairo_scale(cr_, dw / source.width_, dh / source.height_);
  cairo_set_source_surface(cr_, source.surface_, 0, 0);
  cairo_rectangle(cr_, 0, 0, source.width_, source.height_);
  // The clip keeps the paint within the image. It ends with the cairo_restore below, so the
  // State's clipped flag needs no change.
  cairo_clip(cr_);
  cairo_paint_with_alpha(cr_, states_.back().alpha);
  cairo_restore(cr_);
}

// Returns tightly packed rows from the top, four bytes a pixel in the order red, green, blue,
// alpha, without the padding that the surface's stride may contain.
std::vector<std::uint8_t> Canvas::rgba() const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * height_ * 4);
  std::uint8_t* o = out.data();
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width_; ++x, o += 4) {
      // Cairo stores each pixel as a native 32-bit word with alpha in the top byte, so reading
      // whole words and shifting works on either byte order.
      const std::uint32_t p = row[x];
      const unsigned a = p >> 24;
      // Fully transparent pixels carry no colour and would otherwise divide by zero.
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      // Undo the premultiplication, rounding to nearest.
      o[0] = static_cast<std::uint8_t>((((p >> 16) & 0xff) * 255 + a / 2) / a);
      o[1] = static_cast<std::uint8_t>((((p >> 8) & 0xff) * 255 + a / 2) / a);
      o[2] = static_cast<std::uint8_t>(((p & 0xff) * 255 + a / 2) / a);
      o[3] = static_cast<std::uint8_t>(a);
    }
  }
  return out;
}

// Gives one pixel as 0xRRGGBBAA with the colour no longer premultiplied. A stored 0x80800000 has
// red (128 * 255 + 64) / 128 = 255 and comes back as 0xff000080. Positions outside the canvas
// return 0, the same value as a fully transparent pixel.
std::uint32_t Canvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x];
  const unsigned a = p >> 24;
  if (a == 0) return 0;
  const unsigned r = (((p >> 16) & 0xff) * 255 + a / 2) / a;
  const unsigned g = (((p >> 8) & 0xff) * 255 + a / 2) / a;
  const unsigned b = ((p & 0xff) * 255 + a / 2) / a;
  return (r << 24) | (g << 16) | (b << 8) | a;
}

}  // namespace canvas
