// Plain backdrops: a full-window dimming or vignette under a card is stretched from a strip
// instead of filling the layer's surface, and the picture is the one the surface would have
// held, still and while the layer fades.
#include <algorithm>
#include <cstdlib>

#include "platform/overlay/backdrop.h"
#include "tests/platform/overlay/overlay_fixture.h"

namespace overlay::testing {
namespace {

struct Look {
  const char* name;
  Style style;
  bool stretched;  // whether the look is a plain backdrop
};

std::vector<Look> looks() {
  return {
      {"flat dimming", Style().bg("#05081499"), true},
      {"vignette", Style().gradient(linearGradient(180, {{0.3f, "#05081400"}, {1, "#050814bf"}})), true},
      {"sideways gradient over a colour",
       Style().bg("#10204080").gradient(linearGradient(90, {{0, "#ff000000"}, {1, "#ff0000ff"}})), true},
      {"rounded corners", Style().bg("#05081499").radius(12), false},
      {"slanted gradient", Style().gradient(linearGradient(135, {{0, "#00000000"}, {1, "#000000ff"}})), false},
  };
}

class Backdrop : public OverlayTest {
 protected:
  void TearDown() override {
    for (cairo_surface_t* s : shots) cairo_surface_destroy(s);
  }
  // The window-sized screen of the menu: the look over the whole window, fading as a layer,
  // with a card and its text in the middle.
  Element& build(const Style& look) {
    sheet.add(".screen", Style().transition(Prop::Opacity, 1.0f, Easing::lin()));
    make(120, 90);
    auto& e =
        add(el("div", {.cls = "screen", .style = Style().absolute().left(0).top(0).size(120, 90).centred().layer(true)},
               el("div", {.style = Style().size(50, 30).radius(6).bg("#ffd23a").centred()},
                  el("span", {.text = "Go", .style = Style().font(14).color("#1e2250")}))));
    e.patchStyle(look);
    return e;
  }
  cairo_surface_t* capture() {
    cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 90);
    cairo_t* cr = cairo_create(shot);
    cairo_set_source_rgb(cr, 0.2, 0.6, 0.3);  // the 3D view under the interface
    cairo_paint(cr);
    ui->composeInto(cr);
    cairo_destroy(cr);
    cairo_surface_flush(shot);
    shots.push_back(shot);
    return shot;
  }
  const OverlayLayer& screenLayer(const Element& e) const {
    for (const OverlayLayer* layer : ui->layers())
      if (layer->element == &e) return *layer;
    ADD_FAILURE() << "no layer";
    return *ui->layers().front();
  }
  static int largestDifference(cairo_surface_t* a, cairo_surface_t* b) {
    int worst = 0;
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    for (int i = 0; i < cairo_image_surface_get_stride(a) * cairo_image_surface_get_height(a); ++i)
      worst = std::max(worst, std::abs(pa[i] - pb[i]));
    return worst;
  }
  std::vector<cairo_surface_t*> shots;
};

TEST_F(Backdrop, StretchedLookShowsAsTheSurfaceWouldAndKeepsTheSurfaceSmall) {
  for (const Look& look : looks()) {
    SCOPED_TRACE(look.name);
    // The same look with an invisible ring is painted into the surface the usual way.
    Style painted = look.style;
    painted.ring(0, "#000000");
    cairo_surface_t* expected[2] = {nullptr, nullptr};
    cairo_surface_t* got[2] = {nullptr, nullptr};
    for (int pass = 0; pass < 2; ++pass) {
      Element& screen = build(pass == 0 ? painted : look.style);
      frame(0);
      const OverlayLayer& layer = screenLayer(screen);
      cairo_surface_t* still = capture();
      screen.patchStyle(Style().opacity(0));
      frame(1.0);
      frame(1.5);  // half-way through the fade
      cairo_surface_t* fading = capture();
      (pass == 0 ? expected : got)[0] = still;
      (pass == 0 ? expected : got)[1] = fading;
      if (pass == 1) {
        EXPECT_EQ(layer.backdrop != nullptr, look.stretched);
        // Stretched, the surface holds the card alone; painted, the whole window.
        const int width = layer.surface ? cairo_image_surface_get_width(layer.surface) : 0;
        if (look.stretched)
          EXPECT_LT(width, 90);
        else
          EXPECT_GE(width, 120);
      }
    }
    EXPECT_LE(largestDifference(expected[0], got[0]), 1);
    EXPECT_LE(largestDifference(expected[1], got[1]), 1);
  }
}

TEST_F(Backdrop, OnlyTheFirstPlainPaintOfALayerIsStretched) {
  make(120, 90);
  // Something painted before it in the same layer keeps the dimming in the surface.
  add(el("div", {.style = Style().absolute().left(0).top(0).size(120, 90).radius(8).bg("#ffffff")}));
  add(el("div", {.style = Style().absolute().left(0).top(0).size(120, 90).bg("#05081499")}));
  frame(0);
  EXPECT_EQ(ui->layers().front()->backdrop, nullptr);
  // A small box is painted into the surface too.
  make(120, 90);
  add(el("div", {.style = Style().absolute().left(0).top(0).size(40, 40).bg("#05081499")}));
  frame(0);
  EXPECT_EQ(ui->layers().front()->backdrop, nullptr);

  // Alone, it is the layer's backdrop, and the layer needs no surface at all.
  make(120, 90);
  auto& dim = add(el("div", {.style = Style().absolute().left(0).top(0).size(120, 90).bg("#05081499")}));
  frame(0);
  const OverlayLayer& root = *ui->layers().front();
  ASSERT_NE(root.backdrop, nullptr);
  EXPECT_EQ(root.surface, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(root.backdrop->strip.get()), 1);
  EXPECT_EQ(cairo_image_surface_get_height(root.backdrop->strip.get()), 1);

  // A new colour repaints the strip and counts as a change of the picture.
  dim.patchStyle(Style().bg("#ff000080"));
  ui->update(0);
  EXPECT_TRUE(ui->paint());
  EXPECT_TRUE(root.backdrop->changed);
  EXPECT_FALSE(ui->paint());
}

}  // namespace
}  // namespace overlay::testing
