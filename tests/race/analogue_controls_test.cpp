// A game controller through the bindings: the stick steers in proportion, the triggers drive
// and brake in proportion, keys and buttons steer whole and win over the stick, rebinding moves
// an action, and the steering assist eases the kart off the wall without driving for the player.
#include <gtest/gtest.h>

#include "race/player_controls.h"
#include "race/steering_assist.h"

namespace race {
namespace {

TEST(AnalogueControls, StickTriggersButtonsAndKeys) {
  struct Case {
    const char* what;
    float x, y, lt, rt;
    std::vector<std::string> keys, buttons;
    ControlInput expected;
  };
  const float half = 0.35f / 0.85f;  // half a stick past the default 15 % dead zone
  const Case cases[] = {
      {"at rest", 0, 0, 0, 0, {}, {}, {0, 0, 0, false}},
      {"resting off-centre", 0.1f, -0.1f, 0.03f, 0.03f, {}, {}, {0, 0, 0, false}},
      {"half right", 0.5f, 0, 0, 0, {}, {}, {0, 0, half, false}},
      {"full left", -1, 0, 0, 0, {}, {}, {0, 0, -1, false}},
      {"triggers in part", 0, 0, 0.525f, 0.525f, {}, {}, {0.5f, 0.5f, 0, false}},
      {"a key steers whole over the stick", 0.5f, 0, 0, 0, {"a"}, {}, {0, 0, -1, false}},
      {"the d-pad steers whole", 0.3f, 0, 0, 0, {}, {"dpright"}, {0, 0, 1, false}},
      {"both keys give nothing", 0.9f, 0, 0, 0, {"a", "d"}, {}, {0, 0, 0, false}},
      {"buttons", 0, 0, 0, 0, {}, {"a", "rb"}, {1, 0, 0, true}},
      {"stick axes are not buttons", 0, 0, 0, 0, {}, {"stickleft", "rt"}, {0, 0, 0, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerControls controls;
    controls.padAxis("leftx", c.x);
    controls.padAxis("lefty", c.y);
    controls.padAxis("lt", c.lt);
    controls.padAxis("rt", c.rt);
    for (const auto& k : c.keys) controls.keyDown(k);
    for (const auto& b : c.buttons) controls.padControl(b, true);
    const ControlInput in = controls.readInput({});
    EXPECT_NEAR(in.throttle, c.expected.throttle, 1e-5f);
    EXPECT_NEAR(in.brake, c.expected.brake, 1e-5f);
    EXPECT_NEAR(in.steer, c.expected.steer, 1e-5f);
    EXPECT_EQ(in.drift, c.expected.drift);
  }
}

TEST(AnalogueControls, ActionsReleaseRebindingAndAutoAccelerate) {
  PlayerControls controls;
  EXPECT_EQ(controls.padControl("x", true), KeyAction::useItem);
  EXPECT_EQ(controls.padControl("x", true), KeyAction::none) << "a held button acts once";
  EXPECT_EQ(controls.padControl("start", true), KeyAction::togglePause);
  controls.padControl("a", true);
  controls.padAxis("leftx", 1.0f);
  controls.releaseAll();
  EXPECT_EQ(controls.readInput({}).throttle, 0.0f);
  EXPECT_EQ(controls.readInput({}).steer, 0.0f) << "the stick is let go too";

  controls.bindings.bind(Device::pad, Action::drift, "a");  // swaps: accelerate gets "lb"
  controls.padControl("a", true);
  EXPECT_TRUE(controls.readInput({}).drift);
  EXPECT_EQ(controls.readInput({}).throttle, 0.0f);
  controls.padControl("lb", true);
  EXPECT_EQ(controls.readInput({}).throttle, 1.0f);
  controls.bindings.bind(Device::keyboard, Action::item, "q");
  EXPECT_EQ(controls.keyDown("Q"), KeyAction::useItem);
  EXPECT_EQ(controls.keyDown("e"), KeyAction::none);
  EXPECT_EQ(controls.keyDown("Escape"), KeyAction::togglePause) << "Escape always pauses";

  PlayerControls assisted;
  assisted.autoAccelerate = true;
  EXPECT_EQ(assisted.readInput({}).throttle, 1.0f);
  assisted.padAxis("lt", 1.0f);
  EXPECT_EQ(assisted.readInput({}).throttle, 0.0f) << "braking stops the automatic throttle";
  EXPECT_EQ(assisted.readInput({}).brake, 1.0f);
}

TEST(SteeringAssist, BlendsInTheDriverOnlyNearTheWall) {
  struct Case {
    float player, driver, lateral, steer;
  };
  const Case cases[] = {
      {0.0f, -1.0f, 0.0f, 0.0f},    // mid-road: the player's own
      {0.3f, -1.0f, 4.0f, 0.3f},    // half way out: still the player's
      {0.0f, -1.0f, 8.0f, -0.6f},   // at the edge: most of the driver's
      {0.0f, -1.0f, 12.0f, -0.6f},  // past it: no more than that
      {1.0f, -1.0f, -6.2f, 0.4f},   // half way through the band: 0.3 of the driver
  };
  for (const Case& c : cases)
    EXPECT_NEAR(assistSteer(c.player, c.driver, c.lateral, 8.0f), c.steer, 1e-5f) << c.lateral;
  EXPECT_EQ(assistSteer(0.4f, -1.0f, 8.0f, 0.0f), 0.4f) << "no road width: no assist";
}

}  // namespace
}  // namespace race
