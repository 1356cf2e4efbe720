// The player's input from keys and the touch pad, and the camera rig.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "race/camera_rig.h"
#include "race/kart.h"
#include "race/player_controls.h"
#include "race_fixtures.h"

namespace race {
namespace {

// Each case holds its keys, sets the whole pad state and compares all four parts of the input.
// With a coarse pointer the throttle is on by itself, and the pad's brake takes it off again.
TEST(Controls, KeysAndPadMakeTheInput) {
  struct Case {
    std::vector<std::string> keys;
    PadState pad;
    bool coarse;
    ControlInput expected;
  };
  // PadState is filled by position: the first flag steers left, the third brakes and the fourth
  // drifts. Opposite keys cancel, so ArrowLeft with d steers 0.
  const Case cases[] = {
      {{}, {}, false, {0, 0, 0, false}},
      {{"ArrowUp"}, {}, false, {1, 0, 0, false}},
      {{"W"}, {}, false, {1, 0, 0, false}},
      {{"s", "a"}, {}, false, {0, 1, -1, false}},
      {{"ArrowLeft", "d"}, {}, false, {0, 0, 0, false}},
      {{"Shift", "ArrowRight"}, {}, false, {0, 0, 1, true}},
      {{"Space"}, {}, false, {0, 0, 0, true}},
      {{"ArrowUp"}, {}, true, {1, 0, 0, false}},
      {{}, {}, true, {1, 0, 0, false}},
      {{}, {false, false, true, false}, true, {0, 1, 0, false}},
      {{}, {true, false, false, true}, true, {1, 0, -1, true}},
  };
  for (const Case& c : cases) {
    PlayerControls controls;
    controls.coarsePointer = c.coarse;
    controls.pad = c.pad;
    for (const auto& k : c.keys) controls.keyDown(k);
    const ControlInput in = controls.readInput({});
    EXPECT_EQ(in.throttle, c.expected.throttle) << ::testing::PrintToString(c.keys);
    EXPECT_EQ(in.brake, c.expected.brake) << ::testing::PrintToString(c.keys);
    EXPECT_EQ(in.steer, c.expected.steer) << ::testing::PrintToString(c.keys);
    EXPECT_EQ(in.drift, c.expected.drift) << ::testing::PrintToString(c.keys);
  }
}

TEST(Controls, ReleaseOverrideAndActions) {
  PlayerControls controls;
  EXPECT_EQ(controls.keyDown("E"), KeyAction::useItem);
  EXPECT_EQ(controls.keyDown("Enter"), KeyAction::useItem);
  EXPECT_EQ(controls.keyDown("P"), KeyAction::togglePause);
  EXPECT_EQ(controls.keyDown("Escape"), KeyAction::togglePause);
  EXPECT_EQ(controls.keyDown("w"), KeyAction::none);
  // The key went down as w and comes up as W, as happens when Shift changes in between; matching
  // by exact case would leave the throttle stuck at 1.
  controls.keyUp("W");
  EXPECT_EQ(controls.readInput({}).throttle, 0.0f) << "letters match without regard to case";

  controls.keyDown("ArrowRight");
  InputOverride o;
  o.steer = -0.5f;
  o.drift = true;
  // An override replaces only the fields it sets: steer becomes -0.5 although ArrowRight is held,
  // while the unset throttle still comes from the keys, which give 0.
  const ControlInput in = controls.readInput(o);
  EXPECT_EQ(in.steer, -0.5f);
  EXPECT_TRUE(in.drift);
  EXPECT_EQ(in.throttle, 0.0f);

  controls.setPad("left", true);
  controls.setPad("nonsense", true);
  controls.releaseAll();
  EXPECT_EQ(controls.readInput({}).steer, 0.0f);
}

// The rig is handed raw pointers, so the camera, the nodes and the render settings are declared
// before it: members are built in that order and destroyed in reverse, which keeps the pointers
// valid for the rig's whole life.
struct Rig : ::testing::Test {
  Kart kart{"kart-oobi", {}};
  gfx::Camera camera;
  gfx::NodePtr sun = gfx::Node::group("sun");
  gfx::NodePtr clouds = gfx::Node::group("clouds");
  gfx::NodePtr sunSprite = gfx::Node::group("sunSprite");
  gfx::NodePtr disc = gfx::Node::group("disc");
  world::RenderSettings render;
  CameraRig rig{ViewObjects{&camera, sun.get(), clouds.get(), sunSprite.get(), disc.get(), &render, 2.0f}};

  void SetUp() override {
    render.pixelRatio = 2.0f;
    rig.resize(1100, 800);
    kart.pos = glm::vec3(10.0f, 0.0f, 20.0f);
  }
};

TEST_F(Rig, ResizeSetsAspectAndBaseFieldOfView) {
  EXPECT_FLOAT_EQ(camera.aspect, 1100.0f / 800.0f);
  EXPECT_FLOAT_EQ(camera.fov, 62.0f);
  rig.resize(600, 900);
  EXPECT_FLOAT_EQ(camera.fov, 72.0f);
  EXPECT_EQ(rig.width(), 600);
}

TEST_F(Rig, FieldOfViewEasesWithBoostAndSpeed) {
  kart.boostT = 1.0f;
  kart.speed = 30.0f;
  rig.update(1.0f / 60.0f, kart, false);
  EXPECT_GT(camera.fov, 62.0f);
  EXPECT_LT(camera.fov, 62.0f + 10.0f + 3.6f) << "eases rather than jumps";
  // Five seconds of frames let the easing settle. Boost adds 10 and speed 30 adds 3.6 to the base
  // of 62, giving 75.6; with the boost gone, 65.6 is left.
  for (int i = 0; i < 300; ++i) rig.update(1.0f / 60.0f, kart, false);
  EXPECT_NEAR(camera.fov, 75.6f, 0.01f);
  kart.boostT = 0.0f;
  for (int i = 0; i < 300; ++i) rig.update(1.0f / 60.0f, kart, false);
  EXPECT_NEAR(camera.fov, 65.6f, 0.01f);
}

TEST_F(Rig, ChaseCameraSettlesBehindAndFollowersMove) {
  kart.heading = 0.0f;  // facing +z
  kart.speed = 25.0f;
  // Ten seconds to settle, since the camera nears its place over many frames. The targets follow
  // from the kart at (10, 0, 20) facing +z: 9.5 behind it is z 10.5, and the look point 4 ahead is
  // z 24.
  for (int i = 0; i < 600; ++i) rig.update(1.0f / 60.0f, kart, false);
  EXPECT_NEAR(camera.position.x, 10.0f, 1e-3f);
  EXPECT_NEAR(camera.position.y, 3.6f, 1e-3f);
  EXPECT_NEAR(camera.position.z, 20.0f - 9.5f, 1e-3f);
  EXPECT_NEAR(rig.look.z, 24.0f, 1e-3f);
  // The sun and its sprite keep fixed offsets from the kart, (40, 80, 25) and (400, 220, 250). The
  // clouds stand at 0.6 of the kart's position, so 10 and 20 become 6 and 12.
  EXPECT_EQ(sun->position, glm::vec3(50.0f, 80.0f, 45.0f));
  EXPECT_EQ(sun->directional.target, glm::vec3(10.0f, 0.0f, 20.0f));
  EXPECT_EQ(clouds->position, glm::vec3(6.0f, 0.0f, 12.0f));
  EXPECT_EQ(sunSprite->position, glm::vec3(410.0f, 220.0f, 270.0f));
  EXPECT_FALSE(disc->visible);
  rig.update(1.0f / 60.0f, kart, true);
  EXPECT_TRUE(disc->visible);
  EXPECT_FLOAT_EQ(disc->position.y, 0.07f);
  // On a reflected circuit the sun and its disc stand reflected about the kart.
  rig.mirrored = true;
  rig.update(1.0f / 60.0f, kart, false);
  EXPECT_EQ(sun->position, glm::vec3(-30.0f, 80.0f, 45.0f));
  EXPECT_EQ(sunSprite->position, glm::vec3(-390.0f, 220.0f, 270.0f));
}

// Where a world point shows on the screen: -1 at the bottom, +1 at the top.
float screenY(const gfx::Camera& camera, const glm::vec3& p) {
  // Dividing by w turns clip coordinates into screen ones. The point must lie in front of the
  // camera: behind it w is negative and the sign of the result flips.
  const glm::vec4 clip = camera.projectionMatrix() * camera.viewMatrix() * glm::vec4(p, 1.0f);
  return clip.y / clip.w;
}

TEST_F(Rig, TheHighViewKeepsTheWholeKartBelowTheHorizonAndLowInThePicture) {
  kart.heading = 0.0f;
  kart.speed = 25.0f;
  const glm::vec3 helmet = kart.pos + glm::vec3(0.0f, 4.3f, 0.0f);  // the top of a built-in kart
  const glm::vec3 farAhead = kart.pos + glm::vec3(0.0f, 0.0f, 5000.0f);
  for (int i = 0; i < 600; ++i) rig.update(1.0f / 60.0f, kart, false);
  // Raising the far point to the camera's own height makes the line to it level, so it marks the
  // horizon whatever the camera's tilt. The chase camera rides at 3.6, below the helmet at 4.3,
  // which therefore shows above that line.
  const float chaseHorizon = screenY(camera, farAhead + glm::vec3(0.0f, camera.position.y, 0.0f));
  EXPECT_GT(screenY(camera, helmet), chaseHorizon) << "the chase view, as made: the helmet over the horizon";

  rig.cameraView = CameraView::high;
  for (int i = 0; i < 600; ++i) rig.update(1.0f / 60.0f, kart, false);
  EXPECT_NEAR(camera.position.y, CameraRig::kHigh.height, 1e-3f);
  // The high view falls back with speed: 12 plus 0.05 times 25 is 13.25 behind the kart, so z
  // 6.75.
  EXPECT_NEAR(camera.position.z, 20.0f - 12.0f - 0.05f * 25.0f, 1e-3f);
  const float horizon = screenY(camera, farAhead + glm::vec3(0.0f, camera.position.y, 0.0f));
  EXPECT_LT(screenY(camera, helmet), horizon);
  EXPECT_LT(screenY(camera, helmet), -0.1f) << "below the middle, where the countdown and messages show";
  EXPECT_GT(screenY(camera, kart.pos), -1.0f) << "the whole kart in the picture";
}

TEST_F(Rig, TheCameraRisesOutOfABoxInsteadOfCuttingIt) {
  kart.heading = 0.0f;
  for (int i = 0; i < 600; ++i) rig.update(1.0f / 60.0f, kart, false);
  const glm::vec3 box = camera.position + glm::vec3(0.0f, -1.0f, 0.2f);
  const glm::vec3 boxes[] = {box, box + glm::vec3(50.0f, 0.0f, 0.0f)};
  rig.keepClear(boxes, 1.9f);
  EXPECT_NEAR(glm::distance(camera.position, box), 1.9f, 1e-4f);
  EXPECT_GT(camera.position.y, box.y + 1.5f);
  const glm::vec3 clear = camera.position;
  rig.keepClear(boxes, 1.9f);
  EXPECT_EQ(camera.position, clear) << "already clear: nothing moves";
}

// How far outside a box a point stands along the axis it stands farthest out on; negative inside.
float distanceTo(const world::PropBox& box, const glm::vec3& p) {
  // On an axis where the point lies within the box both differences are negative. For the settled
  // camera and the grandstand below, the axes give -6, -3.6 and -0.5, so the result is -0.5:
  // inside, half a unit from the nearest z face.
  const glm::vec3 out = glm::max(box.min - p, p - box.max);
  return std::max({out.x, out.y, out.z});
}

TEST_F(Rig, TheCameraPullsInOutOfAPropAndEasesBackOut) {
  kart.heading = 0.0f;  // facing +z; the settled camera rides at (10, 3.6, 10.5), looking at z 24
  for (int i = 0; i < 600; ++i) rig.update(1.0f / 60.0f, kart, false);
  const glm::vec3 settled = camera.position;
  struct Spot {
    const char* what;
    world::PropBox box;
  };
  // The camera starts 0.5 inside the grandstand, but 0.6 outside the tent and 0.4 outside the
  // tree: a prop that is merely too close must move it as well.
  const Spot spots[] = {
      {"a grandstand the camera rides into from behind", {{4.0f, 0.0f, 6.0f}, {16.0f, 8.0f, 11.0f}}},
      {"a tent beside the camera", {{10.5f, 0.0f, 8.0f}, {14.0f, 3.0f, 13.0f}}},
      {"a tree over the camera", {{9.0f, 4.0f, 10.0f}, {11.0f, 9.0f, 11.0f}}},
  };
  for (const Spot& spot : spots) {
    SCOPED_TRACE(spot.what);
    rig.position = settled;
    const world::PropBox far{{60.0f, 0.0f, 0.0f}, {70.0f, 5.0f, 5.0f}};
    const world::PropBox boxes[] = {far, spot.box};
    rig.keepOutOf(boxes, CameraRig::kPropClearance);
    EXPECT_NEAR(distanceTo(spot.box, rig.position), CameraRig::kPropClearance, 1e-3f);
    EXPECT_LT(rig.position.z, rig.look.z) << "still behind the kart, looking at it";
    const glm::vec3 toLook = glm::normalize(rig.look - rig.position);
    EXPECT_GT(glm::dot(toLook, glm::normalize(rig.look - settled)), 0.9999f) << "pulled in along its sight line";
    EXPECT_EQ(camera.position, rig.position);
    const glm::vec3 clear = rig.position;
    rig.keepOutOf(boxes, CameraRig::kPropClearance);
    EXPECT_EQ(rig.position, clear) << "already clear: nothing moves";
    // The chase takes it back out smoothly, not in one jump.
    rig.update(1.0f / 60.0f, kart, false);
    EXPECT_LT(glm::distance(rig.position, clear), 0.2f * glm::distance(settled, clear));
  }
  // A prop the look point is inside of (the kart driving through a tent's awning) is passed through.
  rig.position = settled;
  // This box reaches far past the look point on every side, so pulling in along the sight line
  // could never get clear of it.
  const world::PropBox around[] = {{glm::vec3(-100.0f), glm::vec3(100.0f)}};
  rig.keepOutOf(around, CameraRig::kPropClearance);
  EXPECT_EQ(rig.position, settled);
}

TEST_F(Rig, QualityDropsOnlyInARaceAfterThreeSlowSeconds) {
  for (int i = 0; i < 600; ++i) rig.adaptQuality(0.05f, 10.0, false);
  EXPECT_EQ(rig.quality, 2);
  // 59 frames of 0.05 add up to 2.95 slow seconds, just short of the limit. The extra 0.001 after
  // the sixtieth carries the sum past 3 even if float rounding leaves it a hair below.
  for (int i = 0; i < 59; ++i) rig.adaptQuality(0.05f, 20.0, true);
  EXPECT_EQ(rig.quality, 2);
  rig.adaptQuality(0.05f, 20.0, true);
  rig.adaptQuality(0.001f, 20.0, true);
  EXPECT_EQ(rig.quality, 1);
  EXPECT_FLOAT_EQ(render.pixelRatio, 1.0f);
  EXPECT_TRUE(render.shadows);
  // Fast frames pay the slow time back.
  for (int i = 0; i < 30; ++i) rig.adaptQuality(0.05f, 20.0, true);
  for (int i = 0; i < 30; ++i) rig.adaptQuality(0.05f, 60.0, true);
  EXPECT_NEAR(rig.slowTime, 0.0f, 1e-4f);
  // The slow time is back at zero, so the next drop takes three full seconds again; 61 frames give
  // 3.05. This drop turns the shadows off and leaves the pixel ratio at 1.
  for (int i = 0; i < 61; ++i) rig.adaptQuality(0.05f, 20.0, true);
  EXPECT_EQ(rig.quality, 0);
  EXPECT_FALSE(render.shadows);
  EXPECT_FLOAT_EQ(render.pixelRatio, 1.0f);
  for (int i = 0; i < 200; ++i) rig.adaptQuality(0.05f, 5.0, true);
  EXPECT_EQ(rig.quality, 0);
}

}  // namespace
}  // namespace race
