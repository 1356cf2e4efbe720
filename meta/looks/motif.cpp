/*
 * Draws small emblems as vector paths on a 2D canvas. `drawMotif` finds the recipe by name, moves
 * the canvas to the motif's centre and hands a `Pen` to the recipe, which draws in fractions of
 * the motif's size with y pointing down. Because `drawMotif` saves and restores the canvas around
 * the call, a recipe may rotate it and change its colours and line widths without undoing that.
 * `starPath` stands apart: it takes real coordinates and serves outside callers as well as the
 * recipes.
 */
#include "meta/looks/motif.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/canvas/canvas.h"

namespace meta {

namespace {

using canvas::Canvas;
constexpr double kPi = std::numbers::pi;

// What every recipe gets: the canvas moved to the motif's centre, its size and colours.
struct Pen {
  // The canvas is borrowed and the colours are views, so a Pen must not outlive the `drawMotif`
  // call that made it.
  Canvas& g;
  double s;
  std::string_view c;
  std::string_view c2;

  void fillWith(std::string_view color) { g.setFillStyle(color); }
  // The width is a fraction of the motif's size but at least one unit, so lines survive on tiny
  // motifs: at size 8.64 a width of 0.1 gives 0.864 and is raised to 1.
  void strokeWith(std::string_view color, double width) {
    g.setStrokeStyle(color);
    g.setLineWidth(std::max(1.0, width * s));
  }
  void disc(double x, double y, double r) {
    g.beginPath();
    g.arc(x * s, y * s, r * s, 0, 2 * kPi);
    g.fill();
  }
  void oval(double x, double y, double rx, double ry) {
    g.beginPath();
    g.ellipse(x * s, y * s, rx * s, ry * s, 0, 0, 2 * kPi);
    g.fill();
  }
  // Only adds to the current path; the caller begins and strokes it, so several segments can share
  // one stroke.
  void segment(double x0, double y0, double x1, double y1) {
    g.moveTo(x0 * s, y0 * s);
    g.lineTo(x1 * s, y1 * s);
  }
  // Strokes `count` segments on rays `step` radians apart, from radius `from` to radius `to`.
  void rays(int count, double step, double from, double to) {
    for (int k = 0; k < count; ++k) {
      const double a = k * step;
      g.beginPath();
      segment(std::cos(a) * from, std::sin(a) * from, std::cos(a) * to, std::sin(a) * to);
      g.stroke();
    }
  }
  void rectangle(double x, double y, double w, double h) { g.fillRect(x * s, y * s, w * s, h * s); }
};

// Each pass draws the same upright arm with two twigs. The rotation accumulates, and six turns of
// 60 degrees bring the canvas back to where it began.
void snowflake(Pen& p) {
  p.strokeWith(p.c, 0.14);
  for (int i = 0; i < 6; ++i) {
    p.g.rotate(kPi / 3);
    p.g.beginPath();
    p.segment(0, 0, 0, -1);
    p.segment(0, -0.55, -0.28, -0.8);
    p.segment(0, -0.55, 0.28, -0.8);
    p.g.stroke();
  }
}

void firework(Pen& p) {
  p.strokeWith(p.c, 0.1);
  p.rays(12, kPi / 6, 0.3, 0.85);
  p.fillWith(p.c2);
  // The dots are turned by 0.26 rad, about half the 0.52 rad between rays, so they sit in the
  // gaps, beyond the ray ends at 0.85.
  for (int k = 0; k < 12; ++k) {
    const double a = k * kPi / 6 + 0.26;
    p.disc(std::cos(a), std::sin(a), 0.09);
  }
}

void crescent(Pen& p) {
  const double s = p.s;
  p.fillWith(p.c);
  p.g.beginPath();
  p.g.arc(0, 0, 0.8 * s, 0, 2 * kPi);
  // The second circle runs the other way round, from a full turn back to zero (0 to 2pi
  // counter-clockwise would be an empty arc).
  p.g.arc(0.35 * s, -0.18 * s, 0.66 * s, 2 * kPi, 0, true);
  // With the even-odd rule the area inside both circles counts twice and stays empty, which cuts
  // the bite out of the moon.
  p.g.fill(canvas::FillRule::EvenOdd);
  p.fillWith(p.c2);
  starPath(p.g, 0.55 * s, -0.45 * s, 0.26 * s);
  p.g.fill();
}

void lantern(Pen& p) {
  // The glow multiplies the caller's alpha instead of replacing it: in a scatter drawn at 0.18 it
  // comes out at 0.063. The old value must be back before the solid parts are painted.
  const double alpha = p.g.globalAlpha();
  p.g.setGlobalAlpha(alpha * 0.35);
  p.fillWith(p.c2);
  p.disc(0, 0.1, 0.95);
  p.g.setGlobalAlpha(alpha);
  p.strokeWith(p.c, 0.08);
  p.g.beginPath();
  p.segment(0, -1, 0, -0.75);
  p.g.stroke();
  p.fillWith(p.c);
  p.g.beginPath();
  p.g.moveTo(-0.3 * p.s, -0.75 * p.s);
  p.g.lineTo(0.3 * p.s, -0.75 * p.s);
  p.g.lineTo(0.42 * p.s, -0.55 * p.s);
  p.g.lineTo(-0.42 * p.s, -0.55 * p.s);
  p.g.closePath();
  p.g.fill();
  // Painted from back to front: the body, then the smaller light inside it, then the foot in the
  // body's colour again.
  p.oval(0, 0.05, 0.42, 0.58);
  p.fillWith(p.c2);
  p.oval(0, 0.05, 0.2, 0.36);
  p.fillWith(p.c);
  p.rectangle(-0.3, 0.6, 0.6, 0.12);
}

void blossom(Pen& p) {
  p.fillWith(p.c);
  // Five turns of 72 degrees make a full circle; the petals reach 0.98 from the centre, and the
  // disc painted afterwards covers their inner ends.
  for (int i = 0; i < 5; ++i) {
    p.g.rotate(2 * kPi / 5);
    p.oval(0, -0.5, 0.32, 0.48);
  }
  p.fillWith(p.c2);
  p.disc(0, 0, 0.22);
}

void sun(Pen& p) {
  p.strokeWith(p.c2, 0.12);
  // The rays start at 0.62 and the disc ends at 0.48, so a gap remains even after the round line
  // caps add 0.06.
  p.rays(10, kPi / 5, 0.62, 0.95);
  p.fillWith(p.c);
  p.disc(0, 0, 0.48);
}

void leaf(Pen& p) {
  const double s = p.s;
  p.fillWith(p.c);
  p.g.beginPath();
  p.g.moveTo(0, -s);
  p.g.bezierCurveTo(0.9 * s, -0.5 * s, 0.7 * s, 0.5 * s, 0, 0.8 * s);
  p.g.bezierCurveTo(-0.7 * s, 0.5 * s, -0.9 * s, -0.5 * s, 0, -s);
  p.g.fill();
  p.strokeWith(p.c2, 0.08);
  p.g.beginPath();
  // The stalk runs on to 1, past the blade's lower end at 0.8.
  p.segment(0, -0.8, 0, 1);
  p.segment(0, -0.1, 0.35, -0.4);
  p.segment(0, 0.25, -0.35, -0.05);
  p.g.stroke();
}

void pumpkin(Pen& p) {
  const double s = p.s;
  p.fillWith(p.c);
  for (double x : {-0.42, 0.42, 0.0}) p.oval(x, 0.1, 0.48, 0.68);
  // The rib shading and the stem have fixed colours, whatever the palette. The three lobes share
  // one colour, so these outlines are what sets them apart.
  p.strokeWith("rgba(0,0,0,.25)", 0.06);
  for (double x : {-0.22, 0.22}) {
    p.g.beginPath();
    p.g.ellipse(x * s, 0.1 * s, 0.2 * s, 0.62 * s, 0, 0, 2 * kPi);
    p.g.stroke();
  }
  p.fillWith("#3a6b2a");
  p.rectangle(-0.08, -0.78, 0.16, 0.24);
  p.fillWith(p.c2);
  for (double x : {-0.3, 0.3}) {
    // With three points and q = 0.5 the inner corners fall exactly on the middle of the sides,
    // which gives a plain triangle. `starPath` begins a new path, so each eye must be filled
    // before the next is laid.
    starPath(p.g, x * s, 0, 0.14 * s, 3, 0.5);
    p.g.fill();
  }
  p.g.beginPath();
  // Both curves share their end points; at the middle they lie at 0.47 and 0.39, leaving a thin
  // grin between them.
  p.g.moveTo(-0.4 * s, 0.32 * s);
  p.g.quadraticCurveTo(0, 0.62 * s, 0.4 * s, 0.32 * s);
  p.g.quadraticCurveTo(0, 0.46 * s, -0.4 * s, 0.32 * s);
  p.g.fill();
}

void star(Pen& p) {
  p.fillWith(p.c);
  starPath(p.g, 0, 0, p.s);
  p.g.fill();
  p.fillWith(p.c2);
  starPath(p.g, 0, 0, 0.4 * p.s);
  p.g.fill();
}

void heart(Pen& p) {
  const double s = p.s;
  p.fillWith(p.c);
  p.g.beginPath();
  p.g.moveTo(0, 0.85 * s);
  p.g.bezierCurveTo(-1.2 * s, 0, -0.6 * s, -0.95 * s, 0, -0.35 * s);
  p.g.bezierCurveTo(0.6 * s, -0.95 * s, 1.2 * s, 0, 0, 0.85 * s);
  p.g.fill();
}

void gift(Pen& p) {
  const double s = p.s;
  p.fillWith(p.c);
  p.rectangle(-0.75, -0.35, 1.5, 1.1);
  p.fillWith(p.c2);
  p.rectangle(-0.12, -0.35, 0.24, 1.1);
  p.rectangle(-0.75, -0.05, 1.5, 0.22);
  p.g.beginPath();
  p.g.ellipse(-0.25 * s, -0.5 * s, 0.25 * s, 0.15 * s, -0.5, 0, 2 * kPi);
  p.g.ellipse(0.25 * s, -0.5 * s, 0.25 * s, 0.15 * s, 0.5, 0, 2 * kPi);
  p.g.fill();
}

void bat(Pen& p) {
  // Quadratic curves as (control, end) pairs from the head down the wings and back.
  static constexpr std::array<std::array<double, 4>, 7> kCurves{{
      {-0.4, -0.6, -1, -0.3},
      {-0.75, -0.1, -0.8, 0.2},
      {-0.5, 0, -0.3, 0.25},
      {0, 0.1, 0.3, 0.25},
      {0.5, 0, 0.8, 0.2},
      {0.75, -0.1, 1, -0.3},
      {0.4, -0.6, 0, -0.2},
  }};
  const double s = p.s;
  p.fillWith(p.c);
  p.g.beginPath();
  p.g.moveTo(0, -0.2 * s);
  // The last pair ends at (0, -0.2), the starting point, so the outline closes itself.
  for (const auto& q : kCurves) p.g.quadraticCurveTo(q[0] * s, q[1] * s, q[2] * s, q[3] * s);
  p.g.fill();
}

void confetti(Pen& p) {
  p.fillWith(p.c);
  p.rectangle(-0.5, -0.25, 1, 0.5);
}

struct Recipe {
  std::string_view name;
  void (*draw)(Pen&);
};

// The count must match the entries. A spare element would have an empty name and a null function,
// and an empty motif name would then match it.
constexpr std::array<Recipe, 13> kRecipes{{
    {"snowflake", snowflake},
    {"firework", firework},
    {"crescent", crescent},
    {"lantern", lantern},
    {"blossom", blossom},
    {"sun", sun},
    {"leaf", leaf},
    {"pumpkin", pumpkin},
    {"star", star},
    {"heart", heart},
    {"gift", gift},
    {"bat", bat},
    {"confetti", confetti},
}};

// Exact, case-sensitive match; the pointer leads into the static table and stays valid.
const Recipe* recipe(std::string_view motif) {
  for (const Recipe& r : kRecipes)
    if (r.name == motif) return &r;
  return nullptr;
}

}  // namespace

void starPath(Canvas& g, double x, double y, double r, int n, double q) {
  g.beginPath();
  for (int j = 0; j < 2 * n; ++j) {
    // Corners alternate between the outer and inner radius, starting straight up. For n = 5 they
    // are 36 degrees apart, so j = 1 lies at -54 degrees on radius 0.45 r by default.
    const double a = -kPi / 2 + j * kPi / n;
    const double radius = j % 2 == 0 ? r : r * q;
    const double px = x + std::cos(a) * radius, py = y + std::sin(a) * radius;
    if (j == 0)
      g.moveTo(px, py);
    else
      g.lineTo(px, py);
  }
  g.closePath();
}

bool isMotif(std::string_view motif) { return recipe(motif) != nullptr; }

void drawMotif(Canvas& g, std::string_view motif, double x, double y, double s, std::string_view color,
               std::string_view color2) {
  const Recipe* r = recipe(motif);
  // Leaves before `save`, so the early return cannot unbalance the canvas's state stack.
  if (!r) return;
  g.save();
  g.translate(x, y);
  g.setLineCap(canvas::LineCap::Round);
  g.setLineJoin(canvas::LineJoin::Round);
  Pen pen{g, s, color, color2.empty() ? color : color2};
  r->draw(pen);
  g.restore();
}

}  // namespace meta
