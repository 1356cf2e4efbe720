/*
 * Draws on small in-memory canvases and reads single pixels or whole buffers back to check fills,
 * paths, gradients, images and text. Style, alpha and font are state that later draws pick up,
 * while path calls add to a current path until beginPath() starts a new one. Probed pixels mostly
 * lie well inside or outside a shape, so antialiased edges do not decide the result, and
 * tolerances absorb rounding.
 */
#include "platform/canvas/canvas.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

namespace canvas {
namespace {

constexpr double kPi = std::numbers::pi;

// Pixels are packed as red, green, blue, alpha from the top byte down, so alpha is the lowest
// byte.
std::uint32_t alphaOf(std::uint32_t rgba) { return rgba & 0xff; }

TEST(Canvas, StartsTransparentAndFillsSolidColours) {
  Canvas c(8, 4);
  EXPECT_EQ(c.pixel(0, 0), 0u);
  struct Case {
    const char* color;
    std::uint32_t expected;
  };
  const Case cases[] = {{"#ff0000", 0xff0000ffu},
                        {"#0f0", 0x00ff00ffu},
                        {"rgba(0,0,255,1)", 0x0000ffffu},
                        {"#11223344", 0x11223344u},
                        {"not a colour", 0u}};
  // The unreadable colour comes last on purpose: it must paint nothing, not reuse the #11223344
  // set just before it.
  for (const Case& k : cases) {
    c.clearRect(0, 0, 8, 4);
    c.setFillStyle(k.color);
    c.fillRect(0, 0, 8, 4);
    const std::uint32_t p = c.pixel(3, 2);
    EXPECT_EQ(alphaOf(p), alphaOf(k.expected)) << k.color;
    // Cairo stores colour multiplied by alpha, so a translucent colour such as #11223344 may not
    // come back exactly and only its alpha is compared.
    if (alphaOf(k.expected) == 255) {
      EXPECT_EQ(p, k.expected) << k.color;
    }
  }
  // Reading outside the surface gives 0, on the left as well as one past the right edge.
  EXPECT_EQ(c.pixel(-1, 0), 0u);
  EXPECT_EQ(c.pixel(8, 0), 0u);
}

TEST(Canvas, GlobalAlphaSaveAndRestore) {
  Canvas c(4, 4);
  c.setFillStyle("#ff0000");
  c.save();
  c.setGlobalAlpha(0.5);
  c.setGlobalAlpha(2.0);  // out of range: ignored
  EXPECT_DOUBLE_EQ(c.globalAlpha(), 0.5);
  c.setFillStyle("#0000ff");
  c.fillRect(0, 0, 2, 4);
  c.restore();
  c.restore();  // unmatched: ignored
  EXPECT_DOUBLE_EQ(c.globalAlpha(), 1.0);
  // Filled without setting a style again: red at full alpha shows that restore brought back both.
  c.fillRect(2, 0, 2, 4);
  const std::uint32_t half = c.pixel(0, 0);
  EXPECT_NEAR(static_cast<int>(alphaOf(half)), 128, 1);
  // The colour is read back with alpha divided out, so half-transparent blue is still full blue.
  EXPECT_EQ(half >> 8, 0x0000ffu);
  EXPECT_EQ(c.pixel(3, 0), 0xff0000ffu);
}

TEST(Canvas, EvenOddLeavesAHoleWhereNonZeroDoesNot) {
  for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd}) {
    Canvas c(40, 40);
    c.setFillStyle("#000");
    c.beginPath();
    c.arc(20, 20, 18, 0, 2 * kPi);
    c.closePath();
    c.arc(20, 20, 8, 0, 2 * kPi);  // same direction: only the even-odd rule cuts it out
    c.fill(rule);
    // 13 pixels from the centre lies between the radii 8 and 18, inside the outer circle only. The
    // centre is inside both, a winding count of 2, which non-zero fills and even-odd leaves empty.
    EXPECT_EQ(alphaOf(c.pixel(20 + 13, 20)), 255u);
    EXPECT_EQ(alphaOf(c.pixel(20, 20)), rule == FillRule::EvenOdd ? 0u : 255u);
  }
}

TEST(Canvas, CurvesArcsAndRoundRects) {
  Canvas c(100, 100);
  c.setFillStyle("#fff");
  c.beginPath();
  c.moveTo(0, 50);
  c.quadraticCurveTo(50, -50, 100, 50);  // peaks at y = 0 in the middle
  c.closePath();
  c.fill();
  EXPECT_EQ(alphaOf(c.pixel(50, 10)), 255u);
  EXPECT_EQ(alphaOf(c.pixel(50, 60)), 0u);
  // At x = 5 the curve has only climbed to about y = 40, so this point is above it.
  EXPECT_EQ(alphaOf(c.pixel(5, 10)), 0u);

  c.clearRect(0, 0, 100, 100);
  c.beginPath();
  c.moveTo(0, 100);
  c.bezierCurveTo(0, 0, 100, 0, 100, 100);
  // The path is left open; filling closes it with a straight line along y = 100.
  c.fill();
  EXPECT_EQ(alphaOf(c.pixel(50, 30)), 255u);
  EXPECT_EQ(alphaOf(c.pixel(50, 20)), 0u);  // the cubic only reaches y = 25

  c.clearRect(0, 0, 100, 100);
  c.beginPath();
  c.arc(50, 50, 20, 0, kPi);  // the lower half: y grows downward
  c.fill();
  EXPECT_EQ(alphaOf(c.pixel(50, 60)), 255u);
  EXPECT_EQ(alphaOf(c.pixel(50, 40)), 0u);

  c.clearRect(0, 0, 100, 100);
  c.beginPath();
  c.roundRect(10, 10, 80, 80, 20);
  c.fill();
  EXPECT_EQ(alphaOf(c.pixel(50, 50)), 255u);
  // The corner's circle is centred on (30, 30) with radius 20, and this pixel is about 26 away.
  EXPECT_EQ(alphaOf(c.pixel(11, 11)), 0u);  // cut off by the rounded corner
  EXPECT_EQ(alphaOf(c.pixel(50, 11)), 255u);
}

TEST(Canvas, SolidRectanglesBlendLikeTheGeneralPath) {
  // Fractional, overlapping, translucent and off-surface rectangles. The second canvas has a
  // clip over the whole surface, which sends every fill through Cairo's general path.
  Canvas fast(16, 16), general(16, 16);
  general.beginPath();
  general.rect(0, 0, 16, 16);
  general.clip();
  // Clipping does not need the rectangle any more, so the path starts empty again.
  general.beginPath();
  struct Rect {
    const char* color;
    double x, y, w, h;
  };
  // The last rectangle has negative sizes and spans 5.5 to 8 on both axes before the shift.
  const Rect rects[] = {{"#336699", 0, 0, 16, 16},
                        {"rgba(0,0,0,.4)", 2.3, 1.7, 2.6, 1.2},
                        {"rgba(255,255,255,.3)", 3.5, 2.5, 3, 3},
                        {"rgba(200,10,10,.8)", -2, 12.5, 5, 9},
                        {"#0f0", 14.75, -1, 4, 4},
                        {"rgba(0,0,0,.5)", 8, 8, -2.5, -2.5}};
  for (Canvas* c : {&fast, &general}) {
    // The half-pixel shift gives even the whole-number rectangles partly covered columns at their
    // sides.
    c->translate(0.5, 0);
    for (const Rect& r : rects) {
      c->setFillStyle(r.color);
      c->fillRect(r.x, r.y, r.w, r.h);
    }
  }
  const auto a = fast.rgba();
  const auto b = general.rgba();
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 2) << "byte " << i;
}

TEST(Canvas, FillRectKeepsTheCurrentPath) {
  Canvas c(20, 20);
  c.setFillStyle("#000");
  c.beginPath();
  c.rect(0, 0, 5, 5);
  c.fillRect(15, 15, 5, 5);
  // Paints the 5 by 5 square; had fillRect replaced the path, (2, 2) would stay empty.
  c.fill();
  EXPECT_EQ(alphaOf(c.pixel(2, 2)), 255u);
  EXPECT_EQ(alphaOf(c.pixel(17, 17)), 255u);
  EXPECT_EQ(alphaOf(c.pixel(10, 10)), 0u);
}

TEST(Canvas, LinearAndRadialGradients) {
  Canvas c(100, 10);
  auto g = Gradient::linear(0, 0, 100, 0);
  g.addColorStop(0, "#ff0000").addColorStop(1, "#0000ff");
  c.setFillStyle(g);
  c.fillRect(0, 0, 100, 10);
  EXPECT_GT(c.pixel(0, 5) >> 24, 0xf0u);
  EXPECT_GT((c.pixel(99, 5) >> 8) & 0xff, 0xf0u);
  // Halfway between the stops, red and blue are each near 127.
  const std::uint32_t mid = c.pixel(50, 5);
  EXPECT_NEAR(static_cast<int>(mid >> 24), 127, 4);
  EXPECT_NEAR(static_cast<int>((mid >> 8) & 0xff), 127, 4);

  Canvas r(64, 64);
  auto radial = Gradient::radial(32, 32, 0, 32, 32, 32);
  radial.addColorStop(0, "rgba(255,255,255,1)").addColorStop(1, "rgba(255,255,255,0)");
  r.setGlobalAlpha(0.5);
  r.setFillStyle(radial);
  r.fillRect(0, 0, 64, 64);
  // The centre is opaque white, so its alpha comes from the global 0.5 alone. Alpha then falls
  // with distance, 8 pixels out at (32, 40) and 28 at (32, 60), and the corner, about 45 out, is
  // past the last stop.
  EXPECT_NEAR(static_cast<int>(alphaOf(r.pixel(32, 32))), 128, 3);
  EXPECT_LT(alphaOf(r.pixel(32, 60)), alphaOf(r.pixel(32, 40)));
  EXPECT_EQ(alphaOf(r.pixel(0, 0)), 0u);
}

TEST(Canvas, DrawImageScalesAndFades) {
  Canvas src(4, 4);
  src.setFillStyle("#00ff00");
  src.fillRect(0, 0, 4, 4);
  Canvas dst(20, 20);
  dst.drawImage(src, 2, 2);
  EXPECT_EQ(dst.pixel(3, 3), 0x00ff00ffu);
  EXPECT_EQ(dst.pixel(7, 7), 0u);
  dst.setGlobalAlpha(0.5);
  // Scaled to 8 by 8 the image covers 10 to 17; at its own size of 4 it would miss the probe at
  // (16, 16).
  dst.drawImage(src, 10, 10, 8, 8);
  EXPECT_NEAR(static_cast<int>(alphaOf(dst.pixel(16, 16))), 128, 1);
  EXPECT_EQ(dst.pixel(19, 19), 0u);
  dst.drawImage(dst, 0, 0);  // drawing onto itself is ignored
}

TEST(Canvas, TextIsDrawnAtItsAnchor) {
  Canvas c(200, 100);
  c.setFont("700 40px sans-serif");
  const TextMetrics one = c.measureText("M");
  const TextMetrics three = c.measureText("MMM");
  EXPECT_GT(one.width, 10.0);
  // Three equal letters advance three times as far, give or take rounding.
  EXPECT_NEAR(three.width, 3 * one.width, 2.0);
  c.setFont("garbage");  // unparseable: keeps the current font
  EXPECT_DOUBLE_EQ(c.measureText("M").width, one.width);

  c.setFillStyle("#000");
  c.setTextAlign(TextAlign::Center);
  c.setTextBaseline(TextBaseline::Middle);
  c.fillText("MMM", 100, 50);
  // Ink on both sides of the anchor, none far outside the measured width.
  int left = 200, right = -1, top = 100, bottom = -1;
  // The bounds start inside out, so the first inked pixel sets all four, and right stays -1 if
  // nothing was drawn.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (alphaOf(c.pixel(x, y)) > 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "no text drawn";
  EXPECT_NEAR((left + right) / 2.0, 100.0, 4.0);
  EXPECT_NEAR((top + bottom) / 2.0, 50.0, 8.0);
  EXPECT_LE(right - left, three.width + 2);
}

TEST(Canvas, TextUsesTheFontMapItIsGiven) {
  PangoFontMap* map = pango_cairo_font_map_new();
  Canvas c(120, 60);
  c.setFontMap(map);
  c.setFont("40px sans-serif");
  EXPECT_GT(c.measureText("Hi").width, 10.0);
  c.setFillStyle("#fff");
  c.setTextBaseline(TextBaseline::Top);
  c.fillText("Hi", 4, 4);
  int ink = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) ink += alphaOf(c.pixel(x, y)) > 128;
  EXPECT_GT(ink, 50);
  // Detaches the canvas before this test gives up its own reference, so the canvas is not left
  // using a map that may be gone.
  c.setFontMap(nullptr);
  g_object_unref(map);
}

}  // namespace
}  // namespace canvas
