// The driving model: speeds the numbers settle at, drift and mini-turbo, walls, laps and hits.
// The kart is stepped here on its own, with no scene, view or game around it.
#include <gtest/gtest.h>

#include <cmath>

#include "kart_on_track.h"

namespace race {
namespace {

using testing::kStep;

// Adds settle() to the fixture's step() and stepInPlace(). step() lets the kart travel, while
// settle() pins its place and facing. One kart serves a whole test and keeps its speed, boost,
// drift and events from call to call, so tests that loop over cases set again what matters to the
// next case.
struct KartBench : testing::KartOnTrack {
  // Steps the kart with the same input, putting it back on the same spot (and facing) each step
  // so only the speed dynamics run: `lateral` picks road or off road.
  float settle(ControlInput in, float lateral, float seconds, float boostT = 0.0f) {
    const world::TrackPoint q = track.at(100.0f, lateral);
    // The count is cut to a whole number: 60 s gives 3600 steps, 0.5 s gives 30, and kStep gives
    // exactly one.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      // Topped up every step because update() runs it down. With 0 the kart's own boostT is left
      // alone, so a test can set a boost before the call and watch it end.
      if (boostT > 0.0f) kart.boostT = boostT;
      kart.pos = q.p;
      kart.heading = std::atan2(q.t.x, q.t.z);
      kart.update(kStep, in, track, events);
    }
    return kart.speed;
  }
};

TEST_F(KartBench, SpeedsSettleWhereTheNumbersSay) {
  struct Case {
    const char* what;
    ControlInput in;
    float lateral;
    float boost;
    float expected;
  };
  // Far enough out for the kart to count as off road.
  const float off = track.hw + 3.0f;
  const Case cases[] = {
      // The continuous figures are 26.83 and 8.51; steps of 1/60 s settle slightly lower.
      {"throttle on the road", {1, 0, 0, false}, 0.0f, 0.0f, 26.78f},
      {"throttle off road", {1, 0, 0, false}, off, 0.0f, 8.39f},
      {"boost with throttle", {1, 0, 0, false}, 0.0f, 1.0f, 53.69f},
      {"boost off road", {1, 0, 0, false}, off, 1.0f, 36.5f},
      {"brake from rest", {0, 1, 0, false}, 0.0f, 0.0f, -10.0f},
  };
  for (const Case& c : cases) {
    // Each case starts from rest, but boostT is not reset. The brake case begins with almost 1 s
    // of boost left from the case before, which is used up long before its 60 s end.
    kart.speed = 0.0f;
    kart.offroad = false;
    EXPECT_NEAR(settle(c.in, c.lateral, 60.0f, c.boost), c.expected, 0.05f) << c.what;
  }
}

TEST_F(KartBench, BoostEndingAtTopSpeedDropsToTheClampThenDrifts) {
  kart.speed = 54.0f;
  // Less than one step of 0.0167 s, so the first settle() below uses it up. The timer may end
  // slightly under zero, 0.001 - 0.0167 = -0.0157, which the -0.02 allows for.
  kart.boostT = 0.001f;
  settle({1, 0, 0, false}, 0.0f, kStep);
  EXPECT_GT(kart.boostT, -0.02f);
  // The first step with no boost at all brings 54 down to 42 or less at once. From there the speed
  // falls gradually to the usual throttle figure.
  settle({1, 0, 0, false}, 0.0f, kStep);
  EXPECT_LE(kart.speed, 42.0f);
  EXPECT_NEAR(settle({1, 0, 0, false}, 0.0f, 60.0f), 26.78f, 0.05f);
}

TEST_F(KartBench, CoastingStopsExactlyAtZero) {
  // Compared exactly below: a slow kart has to come to rest at 0, neither creeping on nor tipping
  // into reverse.
  kart.speed = 0.05f;
  settle({}, 0.0f, 0.5f);
  EXPECT_EQ(kart.speed, 0.0f);
}

TEST_F(KartBench, DriftStartsOnlyWithTheWheelTurnedAboveFourteen) {
  kart.speed = 20.0f;
  // The input is throttle, brake, wheel and drift, in that order. A wheel at 0.2 still counts as
  // straight and 0.31 does not, so the limit lies between them.
  step({1, 0, 0.2f, true});
  EXPECT_EQ(kart.drifting, 0) << "straight wheel";
  EXPECT_FALSE(events.drift);
  step({1, 0, 0.31f, true});
  EXPECT_EQ(kart.drifting, 1);
  EXPECT_EQ(kart.driftDir, 1);
  EXPECT_TRUE(events.drift);
  // The step that starts the hop also takes its own time off it.
  EXPECT_FLOAT_EQ(kart.hop, Kart::kHopTime - kStep);

  // A second kart with its own events, since the first is already drifting. The wheel is hard
  // over, so only the speed of 13.9 can hold the drift back.
  Kart slow{"kart-oodi", {}};
  slow.place(track, 100.0f, 0.0f);
  slow.speed = 13.9f;
  FrameEvents ev;
  slow.update(kStep, {0, 0, -1, true}, track, ev);
  EXPECT_EQ(slow.drifting, 0);
}

TEST_F(KartBench, DriftEndsBelowEightButNotAtEight) {
  for (float speed : {7.9f, 8.0f}) {
    kart.drifting = 1;
    kart.driftDir = 1;
    kart.speed = speed;
    kart.boostT = 0.0f;
    // A coasting step lowers the speed before the next check; this step checks the speed given.
    step({0, 0, 1, true});
    EXPECT_EQ(kart.drifting, speed < 8.0f ? 0 : 1) << speed;
  }
}

TEST_F(KartBench, ChargeLevelsAndMiniTurbos) {
  struct Case {
    double driftT;
    int charge;
    double boost;
  };
  // Each limit belongs to the level below: exactly 0.7 is still no charge, and just above it is
  // level 1. The same goes for 1.4 and 2.4.
  const Case cases[] = {{0.7, 0, 0.0},    {0.7001, 1, 0.6}, {1.4, 1, 0.6},
                        {1.4001, 2, 1.0}, {2.4, 2, 1.0},    {2.4001, 3, 1.5}};
  for (const Case& c : cases) {
    kart.drifting = 1;
    kart.driftDir = -1;
    kart.speed = 20.0f;
    kart.driftT = c.driftT;
    kart.boostT = 0.0;
    // Read before the step, because letting go of the drift ends it and pays the charge out.
    EXPECT_EQ(kart.charge(), c.charge) << c.driftT;
    // Cleared so that a boost reported in an earlier case cannot pass for one from this case.
    events = {};
    step({1, 0, -1, false});
    EXPECT_EQ(kart.drifting, 0);
    EXPECT_EQ(events.boost.has_value(), c.charge > 0) << c.driftT;
    if (c.charge > 0) {
      EXPECT_EQ(*events.boost, c.charge);
      // The boost loses a step's time in the step that grants it: level 1 shows 0.6 - 0.0167 =
      // 0.583.
      EXPECT_NEAR(kart.boostT, c.boost - kStep, 1e-5f);
    }
  }
}

TEST_F(KartBench, ChargeGrowsFasterWithTheWheelTurned) {
  kart.speed = 25.0f;
  stepInPlace({1, 0, 1, true});  // starts the drift
  const float start = kart.driftT;
  // Sixty steps are one second, so the charge grows by 1 a second with the wheel hard over and by
  // 0.6 with it straight. Level 1 then takes about 0.7 s or 1.2 s. The kart is held in place
  // because touching the wall would wipe the charge.
  stepInPlace({1, 0, 1, true}, 60);
  EXPECT_NEAR(kart.driftT - start, 1.0f, 0.02f);
  const float mid = kart.driftT;
  stepInPlace({1, 0, 0, true}, 60);
  EXPECT_NEAR(kart.driftT - mid, 0.6f, 0.02f);
}

TEST_F(KartBench, MiniTurboReplacesALongerBoostButBoostForNeverShortens) {
  kart.boostFor(1.4f);
  kart.boostFor(0.5f);
  EXPECT_FLOAT_EQ(kart.boostT, 1.4f);
  // boostFor() keeps the longer time, but a mini-turbo sets its own: a driftT of 1.0 is level 1,
  // so the 1.2 s left gives way to 0.6 s less a step.
  kart.boostT = 1.2f;
  kart.drifting = 1;
  kart.driftDir = 1;
  kart.driftT = 1.0f;
  kart.speed = 30.0f;
  step({1, 0, 1, false});
  EXPECT_NEAR(kart.boostT, 0.6f - kStep, 1e-5f);
}

TEST_F(KartBench, SteeringNeedsSpeedAndMirrorsInReverse) {
  kart.speed = 0.0f;
  const float h0 = kart.heading;
  step({0, 0, 1, false});
  EXPECT_FLOAT_EQ(kart.heading, h0);

  // Puts the kart back first, so both runs start from the same heading, then holds throttle or
  // brake to match the sign of the speed. The result is the turn made in one step.
  auto turnAt = [&](float speed) {
    kart.place(track, 100.0f, 0.0f);
    const float before = kart.heading;
    kart.speed = speed;
    kart.update(kStep, {speed > 0 ? 1.0f : 0.0f, speed < 0 ? 1.0f : 0.0f, 1, false}, track, events);
    return kart.heading - before;
  };
  const float forward = turnAt(4.0f);
  const float backward = turnAt(-4.0f);
  EXPECT_LT(forward, 0.0f) << "steering right lowers the heading";
  EXPECT_GT(backward, 0.0f);
}

TEST_F(KartBench, WallPushesBackInsideAndReportsOutwardSpeed) {
  const world::TrackPoint q = track.at(100.0f, 0.0f);
  const float wall = track.hw + Kart::kWallMargin;
  kart.pos = q.p + q.n * (wall + 1.0f);
  kart.heading = std::atan2(q.n.x, q.n.z);  // facing out
  kart.speed = 10.0f;
  kart.vel = q.n * 10.0f;
  kart.drifting = 1;
  kart.driftDir = 1;
  // Enough for level 2, so a mini-turbo would show up below if the wall ended the drift the way
  // letting go does.
  kart.driftT = 2.0f;
  step({1, 0, 1, true});
  const world::TrackNearest r = track.nearest(kart.pos.x, kart.pos.z, kart.idx);
  // Accepts 0 to 0.1 m inside the wall line, so the kart does not end the step beyond it.
  EXPECT_NEAR(r.lat, wall - 0.05f, 0.05f);
  ASSERT_TRUE(events.wall.has_value());
  EXPECT_GT(*events.wall, 5.0f);
  EXPECT_LT(glm::dot(kart.vel, q.n), 0.0f) << "velocity turned back in";
  EXPECT_EQ(kart.drifting, 0);
  EXPECT_EQ(kart.driftT, 0.0f);
  EXPECT_FALSE(events.boost.has_value()) << "a drift lost at the wall gives no mini-turbo";

  // Moving inward from beyond the line: pushed back, but no wall event.
  events = {};
  kart.pos = q.p + q.n * (wall + 0.5f);
  kart.vel = -q.n * 5.0f;
  // Negative because the kart still faces roughly outwards: it is backing away from the wall, in
  // step with vel.
  kart.speed = -5.0f;
  step({0, 0, 0, false});
  EXPECT_FALSE(events.wall.has_value());
}

TEST_F(KartBench, LapsCountBothWaysWithContinuousAlong) {
  kart.place(track, -5.0f, 0.0f);
  // Set after place(). Lap -1 makes `along` about -5 just before the line, instead of nearly a
  // full lap, so it can run through 0 without a jump.
  kart.laps = -1;
  kart.update(kStep, {}, track, events);
  const float start = kart.along;
  EXPECT_NEAR(start, -5.0f, 1.0f);
  float last = kart.along;
  // At 10 m/s a step covers 0.17 m, so the 5 m take about 30 steps. The limit of 60 lets the test
  // fail rather than hang if the lap never counts.
  for (int i = 0; i < 60 && kart.laps < 0; ++i) {
    kart.speed = 10.0f;
    step({1, 0, 0, false});
    // A lap counted a step early or late would throw `along` off by a whole track length, far more
    // than 1 m.
    EXPECT_NEAR(kart.along, last, 1.0f);
    last = kart.along;
  }
  EXPECT_EQ(kart.laps, 0);
  step({1, 0, 0, false}, 30);
  last = kart.along;
  // The brake stops the kart and then reverses it over the line, which has to take the lap back.
  for (int i = 0; i < 600 && kart.laps == 0; ++i) {
    step({0, 1, 0, false});
    EXPECT_NEAR(kart.along, last, 1.0f);
    last = kart.along;
  }
  EXPECT_EQ(kart.laps, -1);
  EXPECT_LT(kart.along, 0.0f);
}

TEST_F(KartBench, HitSpinsUnlessShieldedOrAlreadySpinning) {
  kart.shield = 3.0f;
  kart.drifting = 1;
  kart.boostT = 0.5f;
  // false means no spin-out. The whole shield goes for one hit, however much time it had left, and
  // the drift and boost carry on.
  EXPECT_FALSE(kart.hit());
  EXPECT_EQ(kart.shield, 0.0f);
  EXPECT_EQ(kart.drifting, 1);
  EXPECT_EQ(kart.boostT, 0.5f);

  EXPECT_TRUE(kart.hit());
  EXPECT_FLOAT_EQ(kart.spinT, Kart::kSpinTime);
  EXPECT_EQ(kart.drifting, 0);
  EXPECT_EQ(kart.boostT, 0.0f);
  kart.spinT = 0.5f;
  // A hit during a spin neither counts nor restarts the timer, so repeated hits cannot keep a kart
  // spinning.
  EXPECT_FALSE(kart.hit());
  EXPECT_FLOAT_EQ(kart.spinT, 0.5f);
}

TEST_F(KartBench, SpinOutBrakesWhateverTheInputButABoostStillDrives) {
  kart.speed = 20.0f;
  ASSERT_TRUE(kart.hit());
  step({1, 0, 1, true}, 10);
  EXPECT_EQ(kart.drifting, 0);
  EXPECT_LT(kart.speed, 20.0f);
  kart.speed = 5.0f;
  kart.boostFor(0.9f);
  // No throttle, so any gain over 5 comes from the boost, which at 0.9 s outlasts these five
  // steps.
  step({0, 0, 0, false}, 5);
  EXPECT_GT(kart.speed, 5.0f);
}

}  // namespace
}  // namespace race
