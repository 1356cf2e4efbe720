// The kart's view: the model's materials and wheels, paint and trail looks, and the sparks,
// smoke and flame that follow the driving state frame by frame.
#include <gtest/gtest.h>

#include "kart_on_track.h"
#include "platform/gfx/color.h"
#include "race/kart_view.h"

namespace race {
namespace {

using testing::kStep;

// Every frame the kart steps, then its view follows.
struct KartViewBench : testing::KartOnTrack {
  // Called once after each kart.update() by both step() and stepInPlace(), so the view reads a
  // finished step and gets the same dt as the kart.
  void afterStep() override { view.follow(kStep); }

  // Must stay above view, which is built with it. The fixed seed makes the sparks and smoke the
  // same on every run.
  SeededRandom random{3};
  KartView view{kart, random};
};

TEST_F(KartViewBench, RootFollowsThePlaceAndHeadingAndTheBodyTheSlide) {
  kart.speed = 25.0f;
  // The first step starts the drift and its hop. Two more leave the kart still in the air, with
  // some slide to see.
  step({1, 0, 1, true}, 3);
  ASSERT_EQ(kart.drifting, 1);
  EXPECT_EQ(view.root->position.x, kart.pos.x);
  EXPECT_EQ(view.root->position.z, kart.pos.z);
  EXPECT_GT(view.root->position.y, 0.0f) << "the drift's hop lifts the kart";
  EXPECT_EQ(view.root->rotation.y, kart.heading);
  // The slide turns only the body and the heading turns the root, so whatever hangs on the root
  // directly does not swing with a drift.
  EXPECT_EQ(view.body->rotation.y, kart.slide);
  EXPECT_NE(kart.slide, 0.0f);
  EXPECT_EQ(view.root->name, "kart:kart-oobi");
}

TEST_F(KartViewBench, LoadCopiesBodyMaterialsAndFindsWheels) {
  auto model = testing::kartModel("kart-oobi");
  gfx::Node* bodyMesh = model->find("kart-oobi");
  // Taken before attachModel(), which gives the body a material of its own. Wheels and driver are
  // compared with this one to show that they keep it.
  const auto shared = bodyMesh->material;
  view.paint(std::string("#ff0000"));  // before load: nothing to tint
  view.attachModel(model);
  EXPECT_EQ(view.wheels.size(), 4u);
  EXPECT_EQ(view.front.size(), 2u);
  ASSERT_EQ(view.bodyMats.size(), 2u) << "body and spoiler, not wheels or driver";
  EXPECT_NE(bodyMesh->material, shared);
  EXPECT_EQ(model->find("wheel-back-left")->material, shared);
  EXPECT_EQ(model->find("head")->material, shared);
  EXPECT_EQ(shared->color, glm::vec3(1.0f));

  view.paint(std::string("#000000"));
  // Black gives 0.35, not 0. The colour is multiplied onto what the mesh shows, so a plain 0 would
  // leave nothing visible.
  EXPECT_NEAR(view.bodyMats[0]->color.r, 0.35f, 1e-5f);
  view.paint(std::nullopt);
  EXPECT_EQ(view.bodyMats[0]->color, glm::vec3(1.0f));
  EXPECT_EQ(shared->color, glm::vec3(1.0f)) << "the cached model is never tinted";

  ASSERT_TRUE(view.flame);
  view.setTrail(std::string("#ffffff"));
  EXPECT_EQ(view.flame->material->color, glm::vec3(1.0f));
  // Without a trail the flame goes back to its own warm colour, full in red with hardly any blue.
  view.setTrail(std::nullopt);
  EXPECT_NEAR(view.flame->material->color.r, 1.0f, 1e-5f);
  EXPECT_LT(view.flame->material->color.b, 0.1f);
}

// A model painted as the built-in ones are: one shared colour texture, here a row of texels in
// the kart's four own colours and a metal grey.
TEST_F(KartViewBench, AKartPaintLookTakesThePlaceOfTheKartsOwnColours) {
  // The first four colours are base, deep, light and accent. Repainting goes by place in this
  // list, so the texture's #ee4a2f, the base here, becomes the look's base, #3ad1b0.
  const LookPalette own{"#ee4a2f", "#a8251c", "#ff8f3f", "#ffd23a", {}};
  const LookPalette aurora{"#3ad1b0", "#0e2a3a", "#e6fff8", "#8a7dff", "#b8fff0"};
  auto texture = std::make_shared<gfx::Texture>();
  texture->width = 5, texture->height = 1;
  texture->rgba = {0xee, 0x4a, 0x2f, 255,  0xa8, 0x25, 0x1c, 255,  0xff, 0x8f,
                   0x3f, 255,  0xff, 0xd2, 0x3a, 255,  0x9a, 0xa3, 0xad, 255};
  // A copy, to prove at the end that painting never wrote to the texture the karts share.
  const std::vector<std::uint8_t> asMade = texture->rgba;
  auto model = testing::kartModel("kart-oobi");
  model->traverse([&](gfx::Node& n) {
    if (n.material) n.material->map = texture;
  });
  // Gives the view the colours to look for in the texture. Without them it could not tell paint
  // from metal.
  view.setOwnPaint(own);
  view.attachModel(model);
  // The driver's material can be taken after attachModel(), as only the body's and spoiler's are
  // replaced.
  const auto shared = model->find("head")->material;

  view.paintLook(aurora);
  ASSERT_EQ(view.bodyMats.size(), 2u);
  for (const auto& m : view.bodyMats) {
    ASSERT_TRUE(m->map);
    EXPECT_NE(m->map, texture);
    EXPECT_EQ(m->color, glm::vec3(1.0f)) << "the look's colours as they are, not multiplied onto the kart's";
    EXPECT_EQ(m->map->rgba, (std::vector<std::uint8_t>{0x3a, 0xd1, 0xb0, 255,  0x0e, 0x2a, 0x3a, 255,  0xe6, 0xff,
                                                       0xf8, 255,  0x8a, 0x7d, 0xff, 255,  0x9a, 0xa3, 0xad, 255}))
        << "base, deep, light and accent swapped; the metal kept";
  }
  // Compares pointers, not texels: body and spoiler used one texture before, so they share one
  // repainted copy as well.
  EXPECT_EQ(view.bodyMats[0]->map, view.bodyMats[1]->map) << "one copy for the kart";
  EXPECT_EQ(texture->rgba, asMade) << "the shared texture is never repainted";
  EXPECT_EQ(shared->map, texture) << "the driver and the wheels keep their colours";

  // The second texel is a8251c again, not the look's 0e2a3a, so each repaint starts from the
  // original texture and not from the last result.
  view.paint(std::string("#4a5bd6"));  // one colour: the body's, the trim kept
  // Eight bytes are the first two texels, base and deep.
  EXPECT_EQ(std::vector<std::uint8_t>(view.bodyMats[0]->map->rgba.begin(), view.bodyMats[0]->map->rgba.begin() + 8),
            (std::vector<std::uint8_t>{0x4a, 0x5b, 0xd6, 255, 0xa8, 0x25, 0x1c, 255}));

  view.paintLook(std::nullopt);
  for (const auto& m : view.bodyMats) {
    EXPECT_EQ(m->map, texture);
    EXPECT_EQ(m->color, glm::vec3(1.0f));
  }
}

TEST_F(KartViewBench, TheShieldShowsRoundTheKartWhileItHolds) {
  view.attachModel(testing::kartModel("kart-oobi"));
  step({});
  EXPECT_FALSE(view.shieldBubble->visible);
  kart.shield = 8.0;
  // The bubble changes only when the view follows a step, so each change to the shield needs one
  // before it is checked.
  step({});
  EXPECT_TRUE(view.shieldBubble->visible);
  EXPECT_EQ(view.shieldBubble->parent(), view.root.get()) << "round the kart, not spun with the body";
  EXPECT_FALSE(kart.hit()) << "the shield takes the hit";
  step({});
  EXPECT_FALSE(view.shieldBubble->visible);
}

TEST(KartTrail, TheFlameTakesTheLooksBaseUnlessItIsTooDarkToShow) {
  const struct {
    LookPalette look;
    const char* flame;
  } cases[] = {
      {{"#ff8fc8", "#4a1f3e", "#fff0f8", "#7fd7ff", "#ffe0f2"}, "#ff8fc8"},  // a pink look: pink, not its blue accent
      {{"#4a5bd6", "#0a0e26", "#e6e9ff", "#c9a8ff", "#9fb0ff"}, "#4a5bd6"},
      {{"#4a1f3e", "#05060c", "#ff8fc8", "#7fd7ff", "#ffe0f2"}, "#ff8fc8"},  // its night look: the light
  };
  // The second look's base, #4a5bd6, is still bright enough to be used, while the third's #4a1f3e
  // is not and gives way to its light colour.
  for (const auto& c : cases) EXPECT_EQ(KartView::trailColour(c.look), c.flame) << c.look.base;
}

TEST_F(KartViewBench, SparksFollowTheChargeAndSmokeFollowsTheGround) {
  view.attachModel(testing::kartModel("kart-oobi"));
  kart.speed = 25.0f;
  stepInPlace({1, 0, 1, true});
  ASSERT_EQ(kart.drifting, 1);
  // Fifty steps with the wheel hard over add 0.83 s to driftT, which is over 0.7 and under 1.4.
  // Holding the kart in place keeps it off the kerb and the wall meanwhile.
  stepInPlace({1, 0, 1, true}, 50);  // charge 1
  EXPECT_EQ(kart.charge(), 1);
  EXPECT_TRUE(view.sparks->visible);
  EXPECT_EQ(view.sparkMat->color, gfx::linearFromHex("#7fd3ff"));
  // A spark is alive while its life is above zero, so this counts the ones in flight. Smoke is
  // counted the same way below.
  int live = 0;
  for (float life : view.sparkLife) live += life > 0.0f;
  EXPECT_GT(live, 0);
  // Set by hand to jump past 1.4 to level 2, as 2.5 below jumps past 2.4 to level 3, without
  // driving through the charge.
  kart.driftT = 1.5f;
  stepInPlace({1, 0, 1, true});
  EXPECT_EQ(view.sparkMat->color, gfx::linearFromHex("#ffb02e"));
  kart.driftT = 2.5f;
  stepInPlace({1, 0, 1, true});
  EXPECT_EQ(view.sparkMat->color, gfx::linearFromHex("#ff5fd2"));
  int smoke = 0;
  for (float life : view.smokeLife) smoke += life > 0.0f;
  EXPECT_GT(smoke, 0);
  EXPECT_EQ(view.smokeMat->color, gfx::linearFromHex("#e6e6e6"));
  // Letting go at level 3 pays out a boost, and that is what lights the flame.
  stepInPlace({1, 0, 1, false});
  EXPECT_TRUE(view.flame->visible) << "mini-turbo lights the flame";
  // Off road the smoke turns to dust.
  const world::TrackPoint off = track.at(100.0f, track.hw + 3.0f);
  kart.pos = off.p;
  kart.speed = 10.0f;
  // step() and not stepInPlace(), which would put the kart back on the centre line and so on the
  // road.
  step({1, 0, 0, false}, 2);
  EXPECT_TRUE(kart.offroad);
  EXPECT_EQ(view.smokeMat->color, gfx::linearFromHex("#b89a62"));
}

TEST(KartDot, RadialAlphaFromCentreToEdge) {
  const auto tex = KartView::dotTex();
  ASSERT_EQ(tex->width, 64);
  // Four bytes a texel, and + 3 picks the alpha.
  auto alpha = [&](int x, int y) { return tex->rgba[static_cast<std::size_t>((y * 64 + x) * 4 + 3)]; };
  EXPECT_GT(alpha(32, 32), 245);
  // 11 of the 32 texels from centre to edge is about 0.34 of the radius, where the alpha should be
  // near 204, or 0.8 of 255.
  EXPECT_NEAR(alpha(32 + 11, 32), 204, 12);  // 0.35 of the radius
  EXPECT_LT(alpha(63, 32), 8);
  // The corner is about 45 texels from the centre, outside the circle of 32, and must be fully
  // clear or the square outline of the dot would show.
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(KartView::dotTex(), tex) << "one texture shared by every kart";
}

}  // namespace
}  // namespace race
