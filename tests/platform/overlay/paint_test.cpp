// Painting: a card checked at a few pixels, shadows outside the box, display scale, and the
// repaint of only what changed.
#include "tests/platform/overlay/overlay_fixture.h"

namespace overlay::testing {
namespace {

struct Rgba {
  int r, g, b, a;
};

class Paint : public OverlayTest {
 protected:
  cairo_surface_t* shot = nullptr;
  void TearDown() override {
    if (shot) cairo_surface_destroy(shot);
  }
  // Composites the overlay over an opaque background, as over the 3D view.
  void capture(const char* background = "#000000") {
    if (shot) cairo_surface_destroy(shot);
    const int w = static_cast<int>(ui->width() * ui->scale()), h = static_cast<int>(ui->height() * ui->scale());
    shot = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(shot);
    const Color bg(background);
    cairo_set_source_rgba(cr, bg.r, bg.g, bg.b, bg.a);
    cairo_paint(cr);
    ui->composeInto(cr);
    cairo_destroy(cr);
    cairo_surface_flush(shot);
  }
  Rgba at(int x, int y) const {
    const unsigned char* p = cairo_image_surface_get_data(shot) + y * cairo_image_surface_get_stride(shot) + x * 4;
    return {p[2], p[1], p[0], p[3]};
  }
};

TEST_F(Paint, CardBackgroundCornerRingShadowAndText) {
  make(300, 200);
  add(el("div",
         {.style = Style()
                       .absolute()
                       .left(50)
                       .top(40)
                       .size(200, 100)
                       .radius(22)
                       .bg("#0a0e1e")
                       .ring(2, "#ffd23a")
                       .shadow({0, 10, 0, 0, "#ff0000"})
                       .padding(18)
                       .centred()},
         el("span", {.text = "Paused", .style = Style().font(32).color("#ffffff")})));
  frame();
  capture("#000000");
  const Rgba inside = at(70, 100);
  EXPECT_EQ(inside.r, 0x0a);
  EXPECT_EQ(inside.g, 0x0e);
  EXPECT_EQ(inside.b, 0x1e);
  const Rgba corner = at(51, 41);  // outside the rounded corner: the background shows through
  EXPECT_EQ(corner.r, 0);
  EXPECT_EQ(corner.g, 0);
  const Rgba ring = at(150, 41);
  EXPECT_EQ(ring.r, 0xff);
  EXPECT_EQ(ring.g, 0xd2);
  const Rgba shadow = at(150, 145);  // the shadow shows 10 below the card
  EXPECT_EQ(shadow.r, 0xff);
  EXPECT_EQ(shadow.g, 0);
  // The white text in the middle of the card.
  int white = 0;
  for (int y = 70; y < 110; ++y)
    for (int x = 90; x < 210; ++x) white += at(x, y).r > 240 && at(x, y).b > 240;
  EXPECT_GT(white, 150);
}

TEST_F(Paint, DashedBorderLeavesGapsAlongItsEdgesWhereASolidOneDoesNot) {
  make(260, 100);
  const Style box = Style().absolute().top(20).size(100, 60).radius(8).bg("#000080");
  add(el("div", {.style = Style(box).left(10).border(2, "#ffffff")}));
  add(el("div", {.style = Style(box).left(140).dashedBorder(2, "#ffffff")}));
  frame();
  capture();
  // Walk the straight part of each border's top and left edges, one pixel inside the box.
  auto edgeLooks = [&](int left) {
    int ink = 0, gaps = 0, n = 0;
    for (int x = left + 10; x < left + 90; ++x, ++n) (at(x, 21).g > 200 ? ink : gaps) += 1;
    for (int y = 30; y < 70; ++y, ++n) (at(left + 1, y).g > 200 ? ink : gaps) += 1;
    return std::pair{ink, n};
  };
  const auto [solidInk, solidN] = edgeLooks(10);
  EXPECT_EQ(solidInk, solidN);
  const auto [dashInk, dashN] = edgeLooks(140);
  EXPECT_GT(dashInk, dashN / 3) << "dashes along the edge";
  EXPECT_LT(dashInk, dashN * 2 / 3) << "and gaps between them";
  // The gaps show the box's own background, and the dashes stay inside the box.
  bool backgroundInAGap = false, inkAbove = false;
  for (int x = 150; x < 230; ++x) {
    backgroundInAGap |= at(x, 21).b == 0x80 && at(x, 21).g == 0;
    inkAbove |= at(x, 19).g > 0;
  }
  EXPECT_TRUE(backgroundInAGap);
  EXPECT_FALSE(inkAbove);
}

TEST_F(Paint, GradientsRunTheirWay) {
  make(100, 100);
  add(el("div", {.style = Style().absolute().left(0).top(0).size(100, 100).gradient(vgradient("#ffe680", "#ffb21a"))}));
  frame();
  capture();
  EXPECT_NEAR(at(50, 0).b, 0x80, 3);
  EXPECT_NEAR(at(50, 99).b, 0x1a, 3);
  EXPECT_EQ(at(0, 50).b, at(99, 50).b);
}

TEST_F(Paint, BlurredShadowFadesAndStaysOutsideTheBox) {
  make(200, 200);
  add(el(
      "div",
      {.style = Style().absolute().left(50).top(50).size(100, 100).bg("#ffffff40").shadow({0, 0, 24, 0, "#ff0000"})}));
  frame();
  capture();
  EXPECT_EQ(at(100, 100).r, at(100, 100).g);  // inside: only the see-through background
  EXPECT_GT(at(100, 45).r, at(100, 30).r);    // fading outwards
  EXPECT_GT(at(100, 30).r, 0);
}

TEST_F(Paint, DisplayScaleDoublesThePixels) {
  make(100, 100, 2);
  add(el("div", {.style = Style().absolute().left(10).top(10).size(20, 20).bg("#00ff00")}));
  frame();
  capture();
  EXPECT_EQ(cairo_image_surface_get_width(shot), 200);
  EXPECT_EQ(at(21, 21).g, 255);
  EXPECT_EQ(at(59, 59).g, 255);
  EXPECT_EQ(at(61, 61).g, 0);
}

TEST_F(Paint, ElementThatStartsFadingMovesToItsOwnLayerWithoutLeavingAGhost) {
  sheet.add(".fading", Style().opacity(0).transition(Prop::Opacity, 0.45f));
  make(100, 100);
  auto& splash = add(el("div", {.style = Style().absolute().left(0).top(0).size(100, 100).bg("#131824")},
                        el("div", {.style = Style().size(20, 20).bg("#5cbde0")})));
  frame(0);
  capture("#ffffff");
  EXPECT_EQ(at(50, 50).r, 0x13);
  splash.addClass("fading");
  frame(0.1);
  frame(1.0);
  EXPECT_EQ(ui->layers().size(), 2u);
  capture("#ffffff");
  EXPECT_EQ(at(50, 50).r, 255);
  EXPECT_EQ(at(5, 5).r, 255);
  // And back into the common layer once it no longer fades.
  splash.removeClass("fading");
  frame(2.0);
  EXPECT_EQ(ui->layers().size(), 1u);
  capture("#ffffff");
  EXPECT_EQ(at(5, 5).r, 0x5c);
}

TEST_F(Paint, CompositedElementsKeepTheirPlaceInTheStackingOrder) {
  // Pulsing speed lines at the bottom, a HUD box over them, a fading message over that, and a
  // card over everything.
  sheet.add(".pulse", Style().animation({0.25f, Easing::lin(), 1.04f}))
      .add(".fade", Style().transition(Prop::Opacity, 0.2f));
  make(100, 100);
  add(el("div", {.cls = "pulse", .style = Style().absolute().left(0).top(0).size(100, 100).bg("#ff0000")}));
  add(el("div", {.style = Style().absolute().left(10).top(10).size(40, 40).bg("#00ff00")}));
  add(el("div", {.cls = "fade", .style = Style().absolute().left(30).top(30).size(40, 40).bg("#0000ff")}));
  auto& card = add(el("div", {.style = Style().absolute().left(60).top(60).size(40, 40).bg("#ffffff")}));
  frame(0);
  capture();
  EXPECT_EQ(at(5, 5).r, 255);    // lines
  EXPECT_EQ(at(15, 15).g, 255);  // HUD over the lines
  EXPECT_EQ(at(40, 40).b, 255);  // message over the HUD
  EXPECT_EQ(at(65, 65).g, 255);  // card over the message
  EXPECT_EQ(at(65, 65).b, 255);
  EXPECT_EQ(at(65, 65).r, 255);
  EXPECT_EQ(ui->layers().size(), 5u);  // the window, lines, the HUD above them, message, card

  // A change in the top part repaints only there.
  card.patchStyle(Style().bg("#000000"));
  frame(0.1);
  EXPECT_EQ(ui->lastPaint().elementsPainted, 1);
  capture();
  EXPECT_EQ(at(65, 65).r, 0);
  EXPECT_EQ(at(40, 40).b, 255);
}

// Bare containers as large as the window draw nothing: a layer is only as large as what its
// elements paint, and gives its pixels back once they paint nothing at all.
TEST_F(Paint, LayersHoldOnlyWhatTheirElementsPaint) {
  make(800, 600);
  add(el("div", {.id = "screen", .style = Style().absolute().left(0).top(0).right(0).bottom(0)},
         el("div", {.id = "card", .style = Style().absolute().left(100).top(100).size(50, 50).bg("#ff0000")})));
  frame();
  ASSERT_FALSE(ui->layers().empty());
  const OverlayLayer& root = *ui->layers().front();
  ASSERT_NE(root.surface, nullptr);
  EXPECT_LE(root.bounds.w * root.bounds.h, 100.0f * 100.0f);
  capture();
  EXPECT_EQ(at(125, 125).r, 255);
  EXPECT_EQ(at(400, 300).r, 0);

  Element& screen = *ui->root().find("screen");
  screen.remove(*screen.find("card"));
  frame();
  EXPECT_EQ(root.surface, nullptr);
  capture();
  EXPECT_EQ(at(125, 125).r, 0);
}

TEST_F(Paint, OnlyChangedElementsRepaint) {
  make(800, 600);
  // A HUD-like tree: pills far apart, each with a caption and a value.
  sheet.add(".pill", Style().absolute().row().gap(6).padding({6, 14}).radius(16).bg("#14182cd1").ring(2, "#ffd666b3"));
  std::vector<ElementPtr> pills;
  for (int i = 0; i < 6; ++i)
    pills.push_back(el("div",
                       {.id = "p" + std::to_string(i), .cls = "pill", .style = Style().left(20 + 130 * i).top(20)},
                       el("span", {.text = "LAP"}), el("span", {.id = "v" + std::to_string(i), .text = "1"})));
  add(el("div", {.id = "hud", .style = Style().absolute().left(0).top(0).right(0).bottom(0).passThrough()},
         std::move(pills)));
  frame();
  EXPECT_GE(ui->lastPaint().elementsPainted, 18);
  frame();
  EXPECT_EQ(ui->lastPaint().elementsPainted, 0);  // nothing changed, nothing painted

  ui->root().find("v3")->setText("2");
  frame();
  // The value, its pill behind it and the caption beside it: never the other pills.
  EXPECT_LE(ui->lastPaint().elementsPainted, 3);
  EXPECT_GE(ui->lastPaint().elementsPainted, 1);
  EXPECT_LT(ui->lastPaint().pixelsCleared, 130 * 60);

  // Setting the same text again is no change.
  ui->root().find("v3")->setText("2");
  frame();
  EXPECT_EQ(ui->lastPaint().elementsPainted, 0);

  // Removing a pill repaints where it was.
  Element& hud = *ui->root().find("hud");
  hud.remove(*hud.find("p5"));
  frame();
  EXPECT_EQ(ui->lastPaint().layersRepainted, 1);
  capture();
  EXPECT_EQ(at(20 + 130 * 5 + 20, 30).a, 255);
  EXPECT_EQ(at(20 + 130 * 5 + 20, 30).r, 0);
}

}  // namespace
}  // namespace overlay::testing
