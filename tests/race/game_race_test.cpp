// Scripted races on the real game: laps, finishing, standings, contacts, item answers and
// whole races driven by the computer on every circuit.
#include <gtest/gtest.h>

#include <cmath>

#include "race/debug_handle.h"
#include "race/game.h"
#include "race_fixtures.h"

namespace race {
namespace {

using testing::GameRig;
using testing::teleport;

// Checks the race rules by placing karts where a rule should take effect and advancing the
// simulation in steps of 1/60 s. Tests that need a running race call begin() first; it takes the
// game through the countdown and parks the rivals far back. crossAt() then gives a lap crossing on
// demand, without driving a whole lap. Steps go straight through the debug handle where the race
// logic is enough, while rig.frame is used where the camera or the HUD refresh matters. The whole
// races at the end leave all karts to the computer instead.
struct RaceOn : ::testing::Test {
  GameRig rig;
  Game& g = *rig.game;

  // A failed ASSERT here leaves this helper but not the test that called it, so the checks after
  // begin() still run and may fail as a consequence.
  void begin(int laps = 3, Mode mode = Mode::race) {
    rig.startRace(0, mode, laps);
    rig.runCountdown();
    ASSERT_EQ(g.state().phase, Phase::race);
    // Rivals park far behind so they stay out of the way.
    for (auto& r : g.debug()->rivals()) teleport(*g.track(), *r, -300.0f);
    for (auto& r : g.debug()->rivals()) r->pos += glm::vec3(0.0f, 0.0f, 0.0f);
  }
  // Steps the race with the player's kart crossing the line just ahead of `along`; returns
  // the race clock of the step in which its lap count changed.
  double crossAt(float along) {
    // The kart starts 1 m before the line at 20 m/s, about 0.33 m a step, so it crosses after some
    // three or four of the 30 steps. The result stays -1 if the lap count never changes. The
    // throttle override remains set on return.
    teleport(*g.track(), *g.debug()->kart(), along - 1.0f);
    g.debug()->override().throttle = 1.0f;
    g.debug()->kart()->speed = 20.0f;
    double crossed = -1.0;
    for (int i = 0; i < 30; ++i) {
      const int laps = g.debug()->kart()->laps;
      FrameEvents ev;
      g.debug()->step(1.0 / 60.0, ev);
      if (g.debug()->kart()->laps != laps) crossed = g.state().raceT;
      // The rivals' drivers would set off again, so their speed is taken away after each step to
      // keep them parked.
      for (auto& r : g.debug()->rivals()) r->speed = 0.0f;
    }
    return crossed;
  }
};

TEST_F(RaceOn, LapsAreCountedWithTheirMessages) {
  begin(3);
  const float L = g.track()->length;
  crossAt(0.0f);
  EXPECT_EQ(g.debug()->kart()->laps, 0);
  EXPECT_TRUE(g.state().lapTimes.empty()) << "the first crossing only starts lap 1";
  const double first = crossAt(L);
  ASSERT_EQ(g.state().lapTimes.size(), 1u);
  // The race clock is 0 at GO, so the time of this crossing is itself the lap time, including the
  // stretch from the grid to the line. Later laps are differences between two crossings.
  EXPECT_NEAR(g.state().lapTimes[0], first, 1e-9) << "lap 1 runs from GO";
  const double second = crossAt(2 * L);
  EXPECT_NEAR(g.state().lapTimes[1], second - first, 1e-9);
  EXPECT_EQ(rig.hud.toasts.front(), "LAP 2");
  EXPECT_EQ(rig.hud.toasts.back(), "FINAL LAP");
  crossAt(3 * L);
  EXPECT_EQ(g.state().lapTimes.size(), 3u);
  EXPECT_TRUE(g.debug()->kart()->finished);
  EXPECT_EQ(g.state().phase, Phase::done);
  // Three laps give two messages, at the starts of laps 2 and 3; the finish adds none.
  EXPECT_EQ(rig.hud.toasts.size(), 2u);
  // After the finish: no more laps, the autopilot drives, the controls do nothing.
  g.debug()->override().throttle = 0.0f;
  g.debug()->override().brake = 1.0f;
  g.debug()->sim(3.0);
  EXPECT_GT(g.debug()->kart()->speed, 10.0f);
  EXPECT_EQ(g.state().lapTimes.size(), 3u);
}

// Neither crossing has anything to announce: the first starts the lap, and the second ends the
// race.
TEST_F(RaceOn, OneLapRaceShowsNoLapMessage) {
  begin(1);
  crossAt(0.0f);
  crossAt(g.track()->length);
  EXPECT_TRUE(rig.hud.toasts.empty());
  EXPECT_EQ(g.state().phase, Phase::done);
}

// The kart's own lap count falls when it backs over the line and rises again on the way forward,
// here 1, 0, 1. The counted laps are kept apart from it, so the second forward crossing stores no
// lap time and does not restart the lap clock.
TEST_F(RaceOn, BackingOverTheLineDoesNotCountALapTwice) {
  begin(3);
  const float L = g.track()->length;
  crossAt(0.0f);
  crossAt(L);
  ASSERT_EQ(g.state().lapsCounted, 1);
  const double lapStart = g.state().lapStartT;
  // Reverse back over the line, then forwards again.
  g.debug()->override() = {};
  g.debug()->override().brake = 1.0f;
  g.debug()->override().throttle = 0.0f;
  for (int i = 0; i < 240 && g.debug()->kart()->laps == 1; ++i) {
    FrameEvents ev;
    g.debug()->step(1.0 / 60.0, ev);
  }
  // Without this check the test could pass with a kart that never went back over the line.
  ASSERT_EQ(g.debug()->kart()->laps, 0);
  g.debug()->override() = {};
  g.debug()->override().throttle = 1.0f;
  for (int i = 0; i < 600 && g.debug()->kart()->laps == 0; ++i) {
    FrameEvents ev;
    g.debug()->step(1.0 / 60.0, ev);
  }
  EXPECT_EQ(g.debug()->kart()->laps, 1);
  EXPECT_EQ(g.state().lapTimes.size(), 1u);
  EXPECT_EQ(g.state().lapStartT, lapStart) << "the lap time runs on from the counted crossing";
}

TEST_F(RaceOn, SameStepFinishesShareTheTimeAndKeepListOrder) {
  begin(1);
  // Set in a different order from the kart list, to show that the tie is settled by place in the
  // list, player first, and not by who was marked first.
  for (Kart* k : {g.debug()->rivals()[2], g.debug()->rivals()[0], g.debug()->kart()}) {
    k->laps = 1;
  }
  FrameEvents ev;
  g.debug()->step(1.0 / 60.0, ev);
  const auto order = g.standings();
  EXPECT_EQ(order[0], g.debug()->kart());
  EXPECT_EQ(order[1], g.debug()->rivals()[0]);
  EXPECT_EQ(order[2], g.debug()->rivals()[2]);
  EXPECT_EQ(g.debug()->kart()->finishT, g.debug()->rivals()[2]->finishT);
  // The unfinished are ranked by race distance.
  g.debug()->rivals()[1]->along = 50.0f;
  g.debug()->rivals()[3]->along = 60.0f;
  const auto after = g.standings();
  EXPECT_EQ(after[3], g.debug()->rivals()[3]);
  EXPECT_EQ(after[4], g.debug()->rivals()[1]);
  EXPECT_EQ(g.state().phase, Phase::done);
}

// The karts are 1.0 apart and must end 2.1 apart, so each moves by half of the missing 1.1: from 0
// to -0.55 and from 1 to 1.55. The closing speed of 4 is shared as 2 and 2.
TEST_F(RaceOn, TouchingKartsArePushedApartAndShareTheirClosingSpeed) {
  begin();
  Kart& a = *g.debug()->kart();
  Kart& b = *g.debug()->rivals()[0];
  a.pos = glm::vec3(0.0f);
  b.pos = glm::vec3(1.0f, 0.0f, 0.0f);
  a.vel = glm::vec3(4.0f, 0.0f, 0.0f);
  b.vel = glm::vec3(0.0f);
  rig.sound.log.clear();
  g.debug()->resolveContacts();
  EXPECT_NEAR(a.pos.x, -0.55f, 1e-5f);
  EXPECT_NEAR(b.pos.x, 1.55f, 1e-5f);
  EXPECT_NEAR(a.vel.x, 2.0f, 1e-5f);
  EXPECT_NEAR(b.vel.x, 2.0f, 1e-5f);
  EXPECT_EQ(rig.sound.count("thud"), 1);

  // Separating karts keep their speeds; exactly overlapping ones are left alone.
  b.pos = glm::vec3(1.0f, 0.0f, 0.0f);
  a.pos = glm::vec3(0.0f);
  // The other kart still moves at +2 from the first contact, so the two are separating at 3. They
  // overlap, but their speeds stay as they are and there is no second thud.
  a.vel = glm::vec3(-1.0f, 0.0f, 0.0f);
  g.debug()->resolveContacts();
  EXPECT_EQ(a.vel.x, -1.0f);
  // At the same position there is no direction to push in, so the pair must be skipped;
  // normalising a zero vector would give unusable positions.
  b.pos = a.pos;
  g.debug()->resolveContacts();
  EXPECT_EQ(b.pos, a.pos);
  EXPECT_EQ(rig.sound.count("thud"), 1);
}

TEST_F(RaceOn, ItemEventsAreAnsweredForThePlayerOnly) {
  begin();
  rig.sound.log.clear();
  g.debug()->onItemEvent(ItemEvent::item, *g.debug()->rivals()[0]);
  g.debug()->onItemEvent(ItemEvent::spin, *g.debug()->rivals()[0]);
  EXPECT_TRUE(rig.sound.log.empty());
  g.debug()->onItemEvent(ItemEvent::item, *g.debug()->kart());
  g.debug()->onItemEvent(ItemEvent::pad, *g.debug()->kart());
  g.debug()->onItemEvent(ItemEvent::spin, *g.debug()->kart());
  g.debug()->onItemEvent(ItemEvent::blocked, *g.debug()->kart());
  // Four events give three sounds and two messages: picking up an item and driving over a pad are
  // just heard, a spin is heard and shown, and a blocked hit is just shown.
  EXPECT_EQ(rig.sound.log, (std::vector<std::string>{"beep 990", "boost", "thud"}));
  EXPECT_EQ(rig.hud.toasts, (std::vector<std::string>{"Spun out!", "Shield blocked it!"}));
}

TEST_F(RaceOn, ThePlayersRocketSpinningARivalSaysWhoWasHit) {
  begin();
  Kart& player = *g.debug()->kart();
  Kart& dash = *g.debug()->rivals()[0];
  ASSERT_EQ(dash.name, "Dash");
  // Dash a few metres ahead, in the rocket's way.
  teleport(*g.track(), player, 100.0f);
  teleport(*g.track(), dash, 103.5f);
  player.item = ItemId::rocket;
  g.debug()->useItem(player);
  ASSERT_EQ(g.debug()->items()->rockets.size(), 1u);
  rig.frame();
  EXPECT_GT(dash.spinT, 0.0);
  EXPECT_EQ(rig.hud.toasts, (std::vector<std::string>{"Hit Dash!"}));
  // A rival's item spinning another rival says nothing.
  g.debug()->onItemEvent(ItemEvent::spin, *g.debug()->rivals()[1], &dash);
  EXPECT_EQ(rig.hud.toasts.size(), 1u);
}

TEST_F(RaceOn, TheCameraKeySwitchesTheViewInARaceOnly) {
  EXPECT_EQ(g.cameraView(), CameraView::chase) << "the chase view to begin with";
  g.keyDown("c");
  g.keyUp("c");
  EXPECT_EQ(g.cameraView(), CameraView::chase) << "not in the menu";
  begin();
  g.keyDown("C");
  g.keyUp("C");
  EXPECT_EQ(g.cameraView(), CameraView::high);
  EXPECT_EQ(g.settings().camera, CameraView::high) << "kept as the player's choice";
  g.keyDown("c");
  EXPECT_EQ(g.cameraView(), CameraView::chase);
  g.setCameraView(CameraView::high);  // as the settings would
  // 240 frames are 4 s, time enough for the camera to come within 0.05 of the height of the high
  // view.
  rig.frames(240);
  EXPECT_NEAR(rig.cameraNode.position.y, CameraRig::kHigh.height, 0.05f);
}

TEST_F(RaceOn, ARivalBetweenTheCameraAndThePlayersKartIsSeeThrough) {
  begin();
  Kart& player = *g.debug()->kart();
  Kart& dash = *g.debug()->rivals()[0];
  teleport(*g.track(), player, 200.0f);
  rig.frames(120);  // the camera settles behind
  const KartView& dashView = *g.view(dash);
  const gfx::Node* dashWheel = dashView.model->find("wheel-front-left");
  // Holds on to the material the wheel had while solid, so that it can be compared after the view
  // has switched to a copy of its own. Changing this one instead would affect whatever else uses
  // the cached model.
  const auto cachedWheel = dashWheel->material;
  EXPECT_EQ(dashView.opacity(), 1.0f);

  teleport(*g.track(), dash, 195.0f);  // right behind the player, under the camera's line of sight
  // With equal speeds Dash stays right behind the player during the frame that is checked.
  dash.speed = player.speed;
  rig.frame();
  EXPECT_EQ(dashView.opacity(), KartView::kInTheWayOpacity);
  EXPECT_TRUE(dashWheel->material->transparent);
  EXPECT_NE(dashWheel->material, cachedWheel) << "its own copy: the cached model stays solid";
  EXPECT_FALSE(cachedWheel->transparent);
  EXPECT_EQ(g.view(player)->opacity(), 1.0f);

  teleport(*g.track(), dash, 260.0f);  // ahead, out of the way
  rig.frame();
  EXPECT_EQ(dashView.opacity(), 1.0f);
  EXPECT_FALSE(dashWheel->material->transparent);
}

TEST_F(RaceOn, APadOnTheRoadBoostsThePlayerThroughTheRaceStep) {
  begin();
  g.debug()->kart()->pos = g.debug()->items()->pads[0].pos;
  rig.sound.log.clear();
  FrameEvents ev;
  g.debug()->step(1.0 / 60.0, ev);
  // One step is enough for the boost, and the sound comes from the step itself, with no frame in
  // between.
  EXPECT_GT(g.debug()->kart()->boostT, 0.8f);
  EXPECT_EQ(rig.sound.count("boost"), 1);
}

TEST_F(RaceOn, RivalsFireItemsAtThePlayer) {
  begin();
  Kart& rival = *g.debug()->rivals()[0];
  teleport(*g.track(), rival, 100.0f);
  teleport(*g.track(), *g.debug()->kart(), 130.0f);
  rival.item = ItemId::rocket;
  // The drivers are in the same order as the rivals, so this one drives the kart above. With its
  // waiting time at zero it may fire in the very next step, at the player 30 m ahead.
  g.debug()->drivers()[0].itemT = 0.0f;
  FrameEvents ev;
  g.debug()->step(1.0 / 60.0, ev);
  EXPECT_FALSE(rival.item.has_value());
  ASSERT_EQ(g.debug()->items()->rockets.size(), 1u);
  EXPECT_EQ(g.debug()->items()->rockets[0].target, g.debug()->kart());
  g.debug()->override().throttle = 0.0f;
  for (int i = 0; i < 60 && !g.debug()->items()->rockets.empty(); ++i) g.debug()->step(1.0 / 60.0, ev);
  EXPECT_GT(g.debug()->kart()->spinT, 0.0f);
  EXPECT_EQ(rig.hud.toasts.back(), "Spun out!");
}

TEST_F(RaceOn, FrameStepAnswersEventsAndRefreshesTheHud) {
  begin();
  g.debug()->kart()->drifting = 1;
  g.debug()->kart()->driftDir = 1;
  g.debug()->kart()->driftT = 1.0f;
  g.debug()->kart()->speed = 25.0f;
  // The kart has been drifting for 1 s and the drift control is now released, which ends the drift
  // and pays out its boost, once.
  g.debug()->override().drift = false;
  rig.sound.log.clear();
  const int refreshes = rig.hud.refreshes;
  rig.frames(12);
  EXPECT_EQ(rig.sound.count("boost"), 1);
  EXPECT_TRUE(rig.hud.speedLines);
  EXPECT_TRUE(rig.sound.lastActive);
  // 12 frames last 0.2 s, or 2.5 intervals of 0.08 s, so there are two or three refreshes
  // depending on how far the current interval had run.
  EXPECT_GE(rig.hud.refreshes - refreshes, 2);
  EXPECT_LE(rig.hud.refreshes - refreshes, 3) << "at most every 0.08 s";
}

// Whole races of the autopilot and four Normal rivals: everyone finishes in a plausible time.
class FullRace : public ::testing::TestWithParam<int> {};

TEST_P(FullRace, EveryoneFinishesThreeLaps) {
  // A fixed seed for each circuit, 100 to 102, makes a failing race repeatable.
  GameRig rig(true, 100 + static_cast<std::uint64_t>(GetParam()));
  Game& g = *rig.game;
  g.debug()->setAuto(true);
  rig.startRace(GetParam(), Mode::race, 3);
  rig.runCountdown();
  std::vector<int> offroad(5, 0), racing(5, 0);
  // At most 400 s of race time, 24,000 steps; the loop ends earlier once all karts have finished.
  // A finished kart no longer counts towards the off-road share.
  for (int s = 0; s < 60 * 400; ++s) {
    FrameEvents ev;
    g.debug()->step(1.0 / 60.0, ev);
    bool all = true;
    for (std::size_t i = 0; i < g.debug()->karts().size(); ++i) {
      const Kart& k = *g.debug()->karts()[i];
      all = all && k.finished;
      if (k.finished) continue;
      ++racing[i];
      offroad[i] += k.offroad;
    }
    if (all) break;
  }
  for (std::size_t i = 0; i < g.debug()->karts().size(); ++i) {
    // Less than a tenth of a kart's racing steps may be off the road: with 6000 steps, fewer than
    // 600.
    EXPECT_LT(offroad[i], racing[i] / 10) << g.debug()->karts()[i]->name << " keeps to the road";
  }
  // For a circuit of 600 m this would be 1800 m, and the accepted finishing times would lie
  // between 40 s and 120 s.
  const double laps3 = 3.0 * g.track()->length;
  for (Kart* k : g.debug()->karts()) {
    ASSERT_TRUE(k->finished) << k->name << " on circuit " << GetParam();
    // Faster than 45 m/s on average is impossible without boosts all the way; slower than
    // 15 m/s means a kart got stuck.
    EXPECT_GT(k->finishT, laps3 / 45.0) << k->name;
    EXPECT_LT(k->finishT, laps3 / 15.0) << k->name;
  }
  std::string times;
  for (const Kart* k : g.standings()) times += k->name + " " + std::to_string(k->finishT) + "  ";
  RecordProperty("finish_times", times);
  std::printf("circuit %d: %s\n", GetParam(), times.c_str());
}

INSTANTIATE_TEST_SUITE_P(Circuits, FullRace, ::testing::Values(0, 1, 2));

// What the scene shows of the items follows the race step by step: a box a kart takes is gone
// from the view at once and back after its respawn, and a rocket fired shows in the scene.
TEST_F(RaceOn, TheItemsViewFollowsTheRaceSteps) {
  begin();
  Kart& kart = *g.debug()->kart();
  const ItemField& field = *g.debug()->items();
  const ItemFieldView& view = *g.debug()->itemView();
  // Emptied first, so that an item held after the step can only have come from the box.
  kart.item.reset();
  kart.pos = field.boxes[0].pos;
  kart.speed = 0.0f;
  FrameEvents ev;
  g.debug()->step(1.0 / 60.0, ev);
  ASSERT_TRUE(kart.item.has_value());
  EXPECT_FALSE(view.boxMeshes()[0]->visible) << "taken";
  EXPECT_TRUE(view.boxMeshes()[1]->visible);
  // Moved away from the box so that the kart does not take it again when it comes back. The 200
  // steps are about 3.3 s.
  teleport(*g.track(), kart, 0.0f);
  for (int i = 0; i < 200; ++i) g.debug()->step(1.0 / 60.0, ev);
  EXPECT_TRUE(view.boxMeshes()[0]->visible) << "back after its respawn";

  const std::size_t shown = view.group()->children().size();
  kart.item = ItemId::rocket;
  g.debug()->useItem(kart);
  ASSERT_EQ(field.rockets.size(), 1u);
  // The rocket is in the scene as soon as it is fired, before a further step has run. The step
  // after that moves it, and the view must have the new position within the same step.
  EXPECT_EQ(view.group()->children().size(), shown + 1);
  g.debug()->step(1.0 / 60.0, ev);
  EXPECT_EQ(view.rocketMesh(0)->position.x, field.rockets[0].pos.x);
}

}  // namespace
}  // namespace race
