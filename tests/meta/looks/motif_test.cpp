// Motifs and swatches painted on image surfaces and checked by their pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "meta/looks/motif.h"
#include "meta/looks/swatch.h"
#include "platform/canvas/canvas.h"

namespace meta {
namespace {

using canvas::Canvas;

int channel(std::uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xff); }
int red(std::uint32_t p) { return channel(p, 24); }
int green(std::uint32_t p) { return channel(p, 16); }
int blue(std::uint32_t p) { return channel(p, 8); }
int alpha(std::uint32_t p) { return channel(p, 0); }

TEST(StarPath, HasItsTopPointUp) {
  Canvas g(100, 100);
  g.setFillStyle("#ffffff");
  starPath(g, 50, 50, 40);
  g.fill();
  EXPECT_EQ(alpha(g.pixel(50, 13)), 255) << "top point";
  EXPECT_EQ(alpha(g.pixel(50, 85)), 0) << "no point straight down: the inner corner is at 18";
  EXPECT_EQ(alpha(g.pixel(50, 66)), 255);
  // Three points with inner ratio 0.5 (the pumpkin's eyes): again one point up.
  Canvas t(100, 100);
  t.setFillStyle("#ffffff");
  starPath(t, 50, 50, 40, 3, 0.5);
  t.fill();
  EXPECT_EQ(alpha(t.pixel(50, 13)), 255);
  EXPECT_EQ(alpha(t.pixel(50, 75)), 0);
}

TEST(Motif, CrescentIsCutWithTheEvenOddRuleAndCarriesAStar) {
  Canvas g(100, 100);
  drawMotif(g, "crescent", 50, 50, 40, "#ff0000", "#0000ff");
  EXPECT_EQ(g.pixel(25, 50), 0xff0000ffu) << "the lit sickle";
  EXPECT_EQ(alpha(g.pixel(64, 43)), 0) << "the bite taken by the second circle";
  EXPECT_EQ(g.pixel(72, 32), 0x0000ffffu) << "the star in the second colour";
}

TEST(Motif, EveryMotifDrawsAroundItsCentreAndUnknownNamesDrawNothing) {
  const char* motifs[] = {"snowflake", "firework", "crescent", "lantern", "blossom", "sun",     "leaf",
                          "pumpkin",   "star",     "heart",    "gift",    "bat",     "confetti"};
  constexpr int kSize = 120, kCentre = 60;
  constexpr double s = 30;
  for (const char* m : motifs) {
    SCOPED_TRACE(m);
    EXPECT_TRUE(isMotif(m));
    Canvas g(kSize, kSize);
    drawMotif(g, m, kCentre, kCentre, s, "#ffffff", "#ff0000");
    int painted = 0, outside = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        if (!alpha(g.pixel(x, y))) continue;
        ++painted;
        if (std::abs(x - kCentre) > 1.15 * s + 1 || std::abs(y - kCentre) > 1.15 * s + 1) ++outside;
      }
    EXPECT_GT(painted, 40);
    EXPECT_EQ(outside, 0);
    // The drawing state comes back as it was: a square at the origin lands at the origin.
    g.clearRect(0, 0, kSize, kSize);
    g.setFillStyle("#00ff00");
    g.fillRect(0, 0, 4, 4);
    EXPECT_EQ(g.pixel(1, 1), 0x00ff00ffu);
  }
  for (const char* unknown : {"", "Star", "rocket"}) {
    Canvas g(40, 40);
    drawMotif(g, unknown, 20, 20, 15, "#ffffff");
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_EQ(g.pixel(x, y), 0u) << unknown;
  }
}

TEST(Motif, LanternGlowsAtAThirdOfTheOpacityInForce) {
  Canvas g(100, 100);
  drawMotif(g, "lantern", 50, 50, 40, "#ffffff", "#ff0000");
  const std::uint32_t glow = g.pixel(50 + 28, 54);  // inside the glow, beside the body
  EXPECT_NEAR(alpha(glow), 0.35 * 255, 2);
  EXPECT_EQ(red(glow), 255);
  EXPECT_EQ(g.pixel(50, 50), 0xff0000ffu) << "the window in the second colour";
  EXPECT_EQ(g.pixel(62, 52), 0xffffffffu) << "the body";
}

const Palette kWinter{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"};

TEST(Swatch, OnlyLooksEveryPlayerOwnsHaveTheGoldFrame) {
  struct Case {
    const char* style;
    bool framed;
  };
  for (const Case c : {Case{"season", false}, Case{"night", false}, Case{"shop", false}, Case{"deluxe", true},
                       Case{"supporter", true}}) {
    SCOPED_TRACE(c.style);
    Canvas g(100, 100);
    drawSwatch(g, 100, 100, kWinter, "snowflake", c.style);
    const std::uint32_t edge = g.pixel(2, 50);
    const bool gold = red(edge) == 0xff && green(edge) == 0xe4 && blue(edge) == 0x8a;
    EXPECT_EQ(gold, c.framed);
    EXPECT_EQ(alpha(g.pixel(0, 0)), 0) << "rounded corner";
    EXPECT_EQ(alpha(g.pixel(50, 97)), 255);
  }
}

TEST(Swatch, GradientRunsFromBaseToDeepUnderAFaintScatterAndTheMotif) {
  Canvas g(100, 100);
  drawSwatch(g, 100, 100, kWinter, "star", "season");
  // Away from every motif the gradient is (x + y) / 200 of the way from base to deep.
  const std::uint32_t clear = g.pixel(94, 30);
  EXPECT_NEAR(red(clear), 0x5b + (0x1c - 0x5b) * 0.62, 4);
  EXPECT_NEAR(blue(clear), 0xd6 + (0x5c - 0xd6) * 0.62, 4);
  // The big star: light, with an accent heart.
  EXPECT_EQ(g.pixel(50, 37), 0xe8f4ffffu);
  EXPECT_EQ(g.pixel(50, 50), 0x9fd8ffffu);
}

TEST(Swatch, SmallLanternsAreAsFaintAsOtherMotifs) {
  // Black tile, white drawing colour: the scatter lantern at (0.11, 0.83) shows at 0.18 and
  // its glow at 0.18 x 0.35 = 0.063.
  const Palette flat{"#000000", "#000000", "#ffffff", "#ffffff", "#ffffff"};
  Canvas g(200, 100);
  drawSwatch(g, 200, 100, flat, "lantern", "season");
  const double s = 0.12 * 200, x = 0.11 * 200, y = 0.83 * 100;
  // Its body (beside the window) lies over its own glow.
  EXPECT_NEAR(red(g.pixel(static_cast<int>(x + 0.3 * s), static_cast<int>(y + 0.05 * s))),
              (1 - (1 - 0.063) * (1 - 0.18)) * 255, 3);
  EXPECT_NEAR(red(g.pixel(static_cast<int>(x + 0.7 * s), static_cast<int>(y + 0.1 * s))), 0.063 * 255, 3);
}

TEST(Swatch, PaintsAtTheDisplayPixelRatioUpToTwo) {
  struct Case {
    double ratio;
    int pixels;
  };
  for (const Case c : {Case{1, 56}, Case{1.5, 84}, Case{2, 112}, Case{3, 112}, Case{0, 56}, Case{NAN, 56}}) {
    auto g = paintSwatch(56, 56, c.ratio, kWinter, "snowflake", "deluxe");
    EXPECT_EQ(g->width(), c.pixels) << c.ratio;
    EXPECT_EQ(g->height(), c.pixels) << c.ratio;
    // The frame sits at the same layout place whatever the ratio.
    const int at = static_cast<int>(2 * c.pixels / 56.0);
    EXPECT_EQ(g->pixel(at, c.pixels / 2), 0xffe48affu) << c.ratio;
  }
}

}  // namespace
}  // namespace meta
