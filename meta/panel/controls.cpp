/*
 * Builds the small pieces the panel is put together from: icons painted with cairo, buttons that
 * carry an action, and short text elements. Each icon hands a paint function to one shared helper,
 * which draws from the width and height it is given at paint time. Buttons run no code themselves;
 * they are tagged with attributes naming the action and its argument. The functions keep no state
 * between calls, so a shown value changes only when the element is updated or built again.
 */
#include "meta/panel/controls.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace meta {

using overlay::el;
using overlay::ElementPtr;

namespace {

void source(cairo_t* cr, overlay::Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void stop(cairo_pattern_t* p, double at, overlay::Color c) {
  cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

// Adds the outline to the path and leaves filling to the caller. The new sub-path keeps cairo from
// drawing a line from an earlier point to the first arc; the straight sides come from cairo
// joining one arc to the next. `r` should be at most half the shorter side, or the corners
// overlap.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

ElementPtr icon(const char* cls, overlay::PaintFn paint) {
  auto e = el("div", {.cls = cls});
  e->setPaint(std::move(paint));
  e->setStyle(overlay::Style().passThrough());
  return e;
}

}  // namespace

std::string thousands(std::int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6 left
    // and one with 3 left, giving 1,234,567. The test on `i` prevents a leading comma in 123. The
    // sign is added last so it isn't counted as a digit.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

std::string daysText(int n) { return std::to_string(n) + (n == 1 ? " day" : " days"); }

ElementPtr withAction(ElementPtr e, const std::string& action, const std::string& arg) {
  e->setAttr("data-lm", action);
  // An empty argument leaves the attribute out altogether instead of setting it to an empty text.
  if (!arg.empty()) e->setAttr("data-arg", arg);
  return e;
}

// A diamond through (50 %, 0), (100 %, 38 %), (50 %, 100 %), (0, 38 %), shaded at 135°.
ElementPtr gemIcon() {
  return icon("lm-gem", [](cairo_t* cr, float w, float h) {
    cairo_move_to(cr, w * 0.5, 0);
    cairo_line_to(cr, w, h * 0.38);
    cairo_line_to(cr, w * 0.5, h);
    cairo_line_to(cr, 0, h * 0.38);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    stop(g, 0, "#b8f3ff");
    stop(g, 0.55, "#3fb8ff");
    stop(g, 1, "#2a6fd6");
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so the one from creation must be
    // released here or each repaint would leak a gradient.
    cairo_pattern_destroy(g);
  });
}

ElementPtr coinIcon() {
  return icon("lm-coin", [](cairo_t* cr, float w, float h) {
    // Half the shorter side keeps the coin round and inside a box that isn't square.
    const double r = std::min(w, h) / 2;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    // The highlight sits up and left of the middle. In a 20 px box it is centred at (7, 7) and
    // ends 13 px out, while the far rim is about 14.2 px away; cairo extends the last colour over
    // the rest.
    cairo_pattern_t* g = cairo_pattern_create_radial(w * 0.35, h * 0.35, 0, w * 0.35, h * 0.35, r * 1.3);
    stop(g, 0, "#fff2b0");
    stop(g, 0.45, "#f3c86b");
    stop(g, 1, "#c48a1a");
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  });
}

ElementPtr giftIcon() {
  return icon("lm-gift", [](cairo_t* cr, float w, float h) {
    roundedRect(cr, 0, 0, w, h, 3);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    stop(g, 0, "#ff6b8b");
    stop(g, 1, "#e0456a");
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Painted after the box so that the 4 px ribbon lies on top of it.
    source(cr, "#ffd166");
    cairo_rectangle(cr, w / 2 - 2, 0, 4, h);
    cairo_fill(cr);
  });
}

// An outlined bag 18 × 14 with its handle above, in the lower part of an 18 × 21 box.
ElementPtr bagIcon() {
  return icon("lm-bag", [](cairo_t* cr, float w, float h) {
    // A stroke spreads half its width to each side of the path, so the outline is inset by `half`
    // to keep its outer edge within the box. At a height of 21, `top` is 7 and the body's path
    // starts at y 8.25.
    const double lw = 2.5, half = lw / 2, top = h - 14;
    source(cr, "#9fd8ff");
    cairo_set_line_width(cr, lw);
    // Body: corners 3 on top, 6 below.
    const double x0 = half, y0 = top + half, x1 = w - half, y1 = h - half;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - 3, y0 + 3, 3, -M_PI / 2, 0);
    cairo_arc(cr, x1 - 6, y1 - 6, 6, 0, M_PI / 2);
    cairo_arc(cr, x0 + 6, y1 - 6, 6, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + 3, y0 + 3, 3, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_stroke(cr);
    // Handle: 7 high, 3 in from each side, rounded on top.
    const double hx0 = 3 + half, hx1 = w - 3 - half, r = (hx1 - hx0) / 2;
    cairo_move_to(cr, hx0, top);
    cairo_line_to(cr, hx0, top - 7 + r);
    // At 18 × 21 the radius is 4.75 and the centre is at y 6, so the path peaks at 1.25 and the
    // stroke's outer edge just reaches 0.
    cairo_arc(cr, (hx0 + hx1) / 2, top - 7 + r + half, r, M_PI, 2 * M_PI);
    cairo_line_to(cr, hx1, top);
    cairo_stroke(cr);
  });
}

// A 14 × 8 box with 3 px left and bottom edges, turned −45°: a tick.
ElementPtr tickIcon() {
  return icon("lm-tick", [](cairo_t* cr, float w, float h) {
    // The origin moves to the middle before the rotation, so the tick turns about its own centre
    // and not the box's corner.
    cairo_translate(cr, w / 2, h / 2 - 1);
    cairo_rotate(cr, -M_PI / 4);
    source(cr, "#7ee0a8");
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    // The 1.5 offsets are half the line width and put the stroke inside the 14 × 8 box. One
    // continuous path gives the short and long legs a proper corner where they meet.
    cairo_move_to(cr, -7 + 1.5, -4);
    cairo_line_to(cr, -7 + 1.5, 4 - 1.5);
    cairo_line_to(cr, 7, 4 - 1.5);
    cairo_stroke(cr);
  });
}

// An arrowhead through (0, 0), (100 %, 50 %), (0, 100 %), (12 %, 56 %), (60 %, 50 %), (12 %, 44 %).
ElementPtr sendIcon() {
  return icon("lm-send", [](cairo_t* cr, float w, float h) {
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, h * 0.5);
    cairo_line_to(cr, 0, h);
    // These three points cut a wedge into the left side; in a 20 px wide box its tip reaches x 12.
    cairo_line_to(cr, w * 0.12, h * 0.56);
    cairo_line_to(cr, w * 0.6, h * 0.5);
    cairo_line_to(cr, w * 0.12, h * 0.44);
    cairo_close_path(cr);
    source(cr, "#25d366");
    cairo_fill(cr);
  });
}

// The balance is turned into text once, here; later changes to the gems don't reach this element
// by themselves.
ElementPtr gemCounter(std::int64_t gems) {
  return el("div", {.cls = "lm-gems", .attrs = {{"title", "Gems"}}}, gemIcon(),
            el("span", {.cls = "lm-balance", .text = thousands(gems)}));
}

ElementPtr cta(const std::string& text, const std::string& action, const std::string& arg) {
  return withAction(el("button", {.cls = "lm-cta", .text = text}), action, arg);
}

ElementPtr mini(const std::string& text, const std::string& action, const std::string& arg, bool on) {
  // `on` changes the class alone; the button keeps its action either way.
  return withAction(el("button", {.cls = on ? "lm-mini on" : "lm-mini", .text = text}), action, arg);
}

ElementPtr link(const std::string& text, const std::string& action) {
  return withAction(el("button", {.cls = "lm-link"}, el("span", {.cls = "lm-u", .text = text})), action);
}

ElementPtr sub(const std::string& text) { return el("p", {.cls = "lm-sub", .text = text}); }

ElementPtr sub(std::vector<overlay::TextSpan> spans) { return el("p", {.cls = "lm-sub", .spans = std::move(spans)}); }

ElementPtr groupHeading(const std::string& text) { return el("h3", {.cls = "lm-h", .text = text}); }

}  // namespace meta
