// The screens as painted: the overlay composed over a plain window background, with colours
// read at known places (the splash, the gold main button, the chosen kart's ring, the track
// tiles, the dimmed pause card, the item button). With SKIDLARK_SHOTS naming a folder, each
// picture is also written there as a PNG for looking at.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>

#include "presentation_rig.h"
#include "race/debug_handle.h"

namespace ui::testing {
namespace {

struct Px {
  int r, g, b;
};

class Picture {
 public:
  explicit Picture(PresentationRig& rig, const char* name) {
    rig.layout();
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1100, 800);
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgb(cr, 0x0b / 255.0, 0x0f / 255.0, 0x1c / 255.0);  // the window's background
    cairo_paint(cr);
    rig.overlay->composeInto(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    if (const char* dir = std::getenv("SKIDLARK_SHOTS"))
      cairo_surface_write_to_png(surface_, (std::string(dir) + "/" + name + ".png").c_str());
  }
  ~Picture() { cairo_surface_destroy(surface_); }
  Px at(float x, float y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + static_cast<int>(y) * cairo_image_surface_get_stride(surface_);
    const unsigned char* p = row + static_cast<int>(x) * 4;
    return {p[2], p[1], p[0]};
  }

 private:
  cairo_surface_t* surface_;
};

::testing::AssertionResult near(Px got, Px want, int tol = 8) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got.r << "," << got.g << "," << got.b << " wanted " << want.r << "," << want.g
                                       << "," << want.b;
}

TEST(CardPaint, SplashThenMenuWithGoldButtonAndChosenKartRing) {
  PresentationRig rig({.boot = false});
  {
    Picture splash(rig, "splash");
    EXPECT_TRUE(near(splash.at(5, 5), {0x13, 0x18, 0x24}, 2));
    EXPECT_TRUE(near(splash.at(1090, 790), {0x13, 0x18, 0x24}, 2));
  }
  rig.boot();
  rig.wait(1000);
  Picture menu(rig, "menu");
  EXPECT_TRUE(near(menu.at(5, 5), {0x0b, 0x0f, 0x1c}, 2));  // the splash is gone, the top is clear

  const overlay::Rect race = rig.find("Race")->box();
  const Px top = menu.at(race.x + 30, race.y + 4), bottom = menu.at(race.x + 30, race.bottom() - 6);
  EXPECT_TRUE(near(top, {0xff, 0xe4, 0x7c}, 14));     // near #ffe680
  EXPECT_TRUE(near(bottom, {0xff, 0xb5, 0x20}, 14));  // near #ffb21a
  const Px shadow = menu.at(race.x + 60, race.bottom() + 2);
  EXPECT_TRUE(near(shadow, {0xb8, 0x6b, 0x00}, 12));  // the solid shadow 5 below

  const overlay::Rect chosen = rig.card()->findByAttr("data-kart", "kart-oobi")->box();
  EXPECT_TRUE(near(menu.at(chosen.x + 1, chosen.y + chosen.h / 2), {0xff, 0xd2, 0x3a}, 10));
  const overlay::Rect other = rig.card()->findByAttr("data-kart", "kart-oodi")->box();
  EXPECT_FALSE(near(menu.at(other.x + 1, other.y + other.h / 2), {0xff, 0xd2, 0x3a}, 40));

  const overlay::Rect normal = rig.card()->findByAttr("data-diff", "1")->box();
  const Px seg = menu.at(normal.x + 10, normal.y + normal.h / 2);
  EXPECT_GT(seg.b, seg.r + 80);  // the chosen difficulty's blue-violet gradient
}

TEST(CardPaint, TrackTilesShowSkyGrassAndTheMoon) {
  PresentationRig rig;
  rig.click("Race");
  rig.wait(300);
  Picture tracks(rig, "tracks");
  auto tiles = rig.card()->findAll([](const overlay::Element& e) { return e.hasClass("tp"); });
  ASSERT_EQ(tiles.size(), 3u);
  auto sample = [&](int i, float fx, float fy) {
    const overlay::Rect b = tiles[static_cast<std::size_t>(i)]->box();
    return tracks.at(b.x + b.w * fx, b.y + b.h * fy);
  };
  const Px sky0 = sample(0, 0.5f, 0.2f), grass0 = sample(0, 0.5f, 0.8f);
  EXPECT_GT(sky0.b, sky0.r + 60);
  EXPECT_GT(grass0.g, grass0.r + 40);
  EXPECT_GT(grass0.g, grass0.b + 40);
  const Px dusk = sample(1, 0.5f, 0.1f), field = sample(1, 0.5f, 0.8f);
  EXPECT_GT(dusk.r, dusk.b + 60);
  EXPECT_GT(field.g, field.b + 30);
  const Px moon = sample(2, 0.75f, 0.2f), night = sample(2, 0.3f, 0.2f);
  EXPECT_GT(moon.r, 180);
  EXPECT_LT(night.r, 40);
}

TEST(CardPaint, PauseDimsTheWholeWindowAndTheHudShowsItsButtons) {
  PresentationRig rig;
  rig.click("Race");
  rig.click("Sunny Circuit");
  rig.g().debug()->skipCount();
  rig.frames(5);
  rig.g().debug()->kart()->item = race::ItemId::nitro;
  rig.wait(600);
  {
    Picture hud(rig, "hud");
    const overlay::Rect item = rig.ui->hud().element("item")->box();
    const Px full = hud.at(item.x + 10, item.y + item.h / 2);
    EXPECT_GT(full.r, 200);
    EXPECT_LT(full.b, 120);
    const overlay::Rect mini = rig.ui->hud().element("mini")->box();
    EXPECT_GT(hud.at(mini.x + mini.w / 2, mini.y + 1).r, 30);  // its light ring
  }
  rig.g().keyDown("Escape");
  rig.wait(300);
  Picture paused(rig, "pause");
  // #05081499 over the window background, edge to edge.
  EXPECT_TRUE(near(paused.at(3, 400), {0x08, 0x0c, 0x18}, 3));
  const overlay::Rect keep = rig.find("Keep racing")->box();
  EXPECT_GT(keep.y, 250.0f);
  EXPECT_LT(keep.bottom(), 550.0f);  // the pause card is centred
}

}  // namespace
}  // namespace ui::testing
