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
  // The view reads the kart's state after the step, so the tests can compare the two for exact
  // equality.
  void afterStep() override { view.follow(kStep); }

  // Declared before the view, which is built from it. The kart belongs to the base class and so
  // exists before both.
  SeededRandom random{3};
  KartView view{kart, random};
};

TEST_F(KartViewBench, RootFollowsThePlaceAndHeadingAndTheBodyTheSlide) {
  kart.speed = 25.0f;
  // Three steps start the drift and leave the kart still in its hop, which the height check below
  // needs.
  step({1, 0, 1, true}, 3);
  ASSERT_EQ(kart.drifting, 1);
  EXPECT_EQ(view.root->position.x, kart.pos.x);
  EXPECT_EQ(view.root->position.z, kart.pos.z);
  EXPECT_GT(view.root->position.y, 0.0f) << "the drift's hop lifts the kart";
  EXPECT_EQ(view.root->rotation.y, kart.heading);
  EXPECT_EQ(view.body->rotation.y, kart.slide);
  EXPECT_NE(kart.slide, 0.0f);
  EXPECT_EQ(view.root->name, "kart:kart-oobi");
}

TEST_F(KartViewBench, LoadCopiesBodyMaterialsAndFindsWheels) {
  auto model = testing::kartModel("kart-oobi");
  gfx::Node* bodyMesh = model->find("kart-oobi");
  // Taken before the model is attached, to tell later which meshes got their own copy of the
  // material and which still share this one.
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
  // Black paint darkens the body to 0.35 and not to zero. Taking the paint off returns to white,
  // which leaves the model's own colours as they are.
  EXPECT_NEAR(view.bodyMats[0]->color.r, 0.35f, 1e-5f);
  view.paint(std::nullopt);
  EXPECT_EQ(view.bodyMats[0]->color, glm::vec3(1.0f));
  EXPECT_EQ(shared->color, glm::vec3(1.0f)) << "the cached model is never tinted";

  ASSERT_TRUE(view.flame);
  view.setTrail(std::string("#ffffff"));
  EXPECT_EQ(view.flame->material->color, glm::vec3(1.0f));
  view.setTrail(std::nullopt);
  // Without a chosen trail the flame goes back to its own colour, with full red and almost no
  // blue.
  EXPECT_NEAR(view.flame->material->color.r, 1.0f, 1e-5f);
  EXPECT_LT(view.flame->material->color.b, 0.1f);
}

TEST_F(KartViewBench, SparksFollowTheChargeAndSmokeFollowsTheGround) {
  view.attachModel(testing::kartModel("kart-oobi"));
  kart.speed = 25.0f;
  stepInPlace({1, 0, 1, true});
  ASSERT_EQ(kart.drifting, 1);
  // 50 steps with the wheel fully turned add about 0.83 s, past the 0.7 s for level 1 and well
  // short of 1.4 s.
  stepInPlace({1, 0, 1, true}, 50);  // charge 1
  EXPECT_EQ(kart.charge(), 1);
  EXPECT_TRUE(view.sparks->visible);
  EXPECT_EQ(view.sparkMat->color, gfx::linearFromHex("#7fd3ff"));
  // A particle counts as live while its remaining life is above zero, and each comparison adds 0
  // or 1 to the sum.
  int live = 0;
  for (float life : view.sparkLife) live += life > 0.0f;
  EXPECT_GT(live, 0);
  // Set just past 1.4 s, and later past 2.4 s, to reach levels 2 and 3 without drifting that long.
  // One more step lets the view pick up the new colour.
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
  // Releasing the button at level 3 starts a boost in this step, and the view that follows it
  // shows the flame at once.
  stepInPlace({1, 0, 1, false});
  EXPECT_TRUE(view.flame->visible) << "mini-turbo lights the flame";
  // Off road the smoke turns to dust.
  const world::TrackPoint off = track.at(100.0f, track.hw + 3.0f);
  kart.pos = off.p;
  kart.speed = 10.0f;
  step({1, 0, 0, false}, 2);
  EXPECT_TRUE(kart.offroad);
  EXPECT_EQ(view.smokeMat->color, gfx::linearFromHex("#b89a62"));
}

TEST(KartDot, RadialAlphaFromCentreToEdge) {
  const auto tex = KartView::dotTex();
  ASSERT_EQ(tex->width, 64);
  // Alpha is the fourth byte of each pixel, hence the + 3 after the row by row offset.
  auto alpha = [&](int x, int y) { return tex->rgba[static_cast<std::size_t>((y * 64 + x) * 4 + 3)]; };
  EXPECT_GT(alpha(32, 32), 245);
  // 11 of the 32 pixels of radius is about 0.34, right beside the gradient stop; the tolerance
  // covers the rest.
  EXPECT_NEAR(alpha(32 + 11, 32), 204, 12);  // 0.35 of the radius
  EXPECT_LT(alpha(63, 32), 8);
  // The corner is about 45 pixels from the centre, outside the circle of radius 32, so it has to
  // be fully clear.
  EXPECT_EQ(alpha(0, 0), 0);
  // Compares the pointers, so a second texture with the same pixels would fail.
  EXPECT_EQ(KartView::dotTex(), tex) << "one texture shared by every kart";
}

}  // namespace
}  // namespace race
