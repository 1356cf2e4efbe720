// The computer driver: its starting state, bend measure, rubber band, drifting and items.
#include <gtest/gtest.h>

#include <cmath>

#include "race/ai_driver.h"
#include "race/kart.h"
#include "race_fixtures.h"

namespace race {
namespace {

using testing::circuit;

// The rows fit simple rules of the index k: wobble is 1.7 * k, laneT is 2 + k % 3 and itemT is 1 +
// k % 4. For k = 9 that gives 15.3, 2 and 2. The lane repeats after five drivers, so 4 and 9 share
// 2.2.
TEST(AiDriverSetup, StartingStateFromTheIndex) {
  struct Case {
    int k;
    float lane, laneT, wobble, itemT;
  };
  const Case cases[] = {{1, 0.0f, 3, 1.7f, 2},
                        {2, 4.4f, 4, 3.4f, 3},
                        {3, -2.2f, 2, 5.1f, 4},
                        {4, 2.2f, 3, 6.8f, 1},
                        {9, 2.2f, 2, 15.3f, 2}};
  for (const Case& c : cases) {
    const AiDriver d(0.95, c.k);
    // Lane and wobble are fractions that a float can't hold exactly, so they get a tolerance; the
    // two timers are whole numbers and must match exactly.
    EXPECT_NEAR(d.lane, c.lane, 1e-5f) << c.k;
    EXPECT_EQ(d.laneT, c.laneT) << c.k;
    EXPECT_NEAR(d.wobble, c.wobble, 1e-5f) << c.k;
    EXPECT_EQ(d.itemT, c.itemT) << c.k;
  }
}

TEST(AiDriverSetup, SkillClasses) {
  EXPECT_EQ(skillClass(0.8694), SkillClass::low);
  EXPECT_EQ(skillClass(0.9), SkillClass::middle);
  EXPECT_EQ(skillClass(1.0), SkillClass::middle);
  EXPECT_EQ(skillClass(1.0244), SkillClass::high);
}

// Sweeps the whole lap with a look-ahead of 45 samples, so the last starting points also look past
// the end of the sample array. The bounds matter to the tests below: a straight under 0.05 barely
// lowers the target speed, and a bend over 0.45 is what the drift test requires.
TEST(AiDriverSetup, BendMeasureIsZeroOnAStraightAndCapsAtOne) {
  const world::Track& t = circuit(0);
  float most = 0.0f;
  float least = 1.0f;
  for (int i = 0; i < world::kTrackSamples; ++i) {
    const float d = bendMeasure(t, i, 45);
    most = std::max(most, d);
    least = std::min(least, d);
  }
  EXPECT_LT(least, 0.05f);
  EXPECT_GT(most, 0.45f);
  EXPECT_LE(most, 1.0f);
  // With no look-ahead a sample is compared with itself, so the measure must be exactly zero.
  EXPECT_EQ(bendMeasure(t, 10, 0), 0.0f);
  EXPECT_EQ(bendMeasure(t, 0, 450), 1.0f) << "half a lap away the road runs the other way";
}

// Shares one circuit, a player and a single rival between the step tests. The rivals list holds
// just the driven kart itself, so the player is the one other kart that can count as ahead or
// behind.
struct DriverStep : ::testing::Test {
  SeededRandom random{11};
  const world::Track& track = circuit(0);
  Kart player{"kart-oobi", {"You", false}};
  Kart rival{"kart-oodi", {"Dash", true}};
  std::vector<Kart*> rivals{&rival};
  std::vector<ItemId> fired;
  // Records the item, then empties the slot, so one item can't fire twice. The id has to be read
  // before the reset, because dereferencing an empty optional is undefined.
  AiDriver::UseItem use = [this](Kart& k) {
    fired.push_back(*k.item);
    k.item.reset();
  };

  // A sample index where the bend ahead measures as straight as the circuit gets.
  int straightest() const {
    int best = 0;
    for (int i = 0; i < world::kTrackSamples; ++i) {
      if (bendMeasure(track, i, 45) < bendMeasure(track, best, 45)) best = i;
    }
    return best;
  }
  // The strict comparison keeps the first of several equal samples, so the chosen spot is the same
  // on each run.
  int sharpest() const {
    int best = 0;
    for (int i = 0; i < world::kTrackSamples; ++i) {
      if (bendMeasure(track, i, 45) > bendMeasure(track, best, 45)) best = i;
    }
    return best;
  }
  // Puts the kart on the centre line and sets along explicitly, since the tests work out the gap
  // between two karts from that field.
  void putAt(Kart& k, int sample, float extraAlong = 0.0f) {
    k.place(track, track.samples[static_cast<std::size_t>(sample)].d + extraAlong, 0.0f);
    k.along = track.samples[static_cast<std::size_t>(sample)].d + extraAlong;
  }
};

// Both karts share one along, so the rubber band is neutral. With a bend measure below 0.05 the
// target is at least (36 - 16 * 0.05) * 0.912, about 32.1, and a speed of 30 stays under it.
TEST_F(DriverStep, OnAStraightANormalRivalAlwaysHoldsTheThrottle) {
  const int i = straightest();
  putAt(rival, i);
  putAt(player, i);
  AiDriver d(0.912, 1);
  rival.speed = 30.0f;
  const ControlInput in = d.step(rival, track, 1.0f / 60.0f, player, rivals, use, random);
  EXPECT_EQ(in.throttle, 1.0f);
  EXPECT_EQ(in.brake, 0.0f);
}

TEST_F(DriverStep, TargetSpeedFollowsTheRubberBand) {
  // On a straight the target is 36 * skill * band: find where the throttle lets go.
  const int i = straightest();
  const float d = bendMeasure(track, i, 45);
  struct Case {
    double skill;
    float gap;
    float band;
  };
  // A positive gap means the rival leads and is slowed; a negative one means it trails and is sped
  // up. At 39 either way the band is still 1, at 50 it is in force. For skill 0.95 and no bend, a
  // lead of 50 gives 36 * 0.95 * 0.9 = 30.78.
  const Case cases[] = {{0.85, 50, 0.84f},  {0.95, 50, 0.9f},   {1.05, 50, 0.95f}, {0.85, -50, 1.02f},
                        {0.95, -50, 1.07f}, {1.05, -50, 1.12f}, {0.95, 39, 1.0f},  {0.95, -39, 1.0f}};
  for (const Case& c : cases) {
    putAt(rival, i);
    player.along = rival.along - c.gap;
    const float target = (36.0f - 16.0f * d) * static_cast<float>(c.skill) * c.band;
    // A new driver for each probe and a time step of zero keep timers and lane changes of one
    // probe out of the next.
    AiDriver below(c.skill, 1);
    rival.speed = target - 0.05f;
    EXPECT_EQ(below.step(rival, track, 0.0f, player, rivals, use, random).throttle, 1.0f) << c.skill << " " << c.gap;
    AiDriver above(c.skill, 1);
    rival.speed = target + 0.05f;
    const ControlInput in = above.step(rival, track, 0.0f, player, rivals, use, random);
    EXPECT_EQ(in.throttle, 0.0f) << c.skill << " " << c.gap;
    EXPECT_EQ(in.brake, 0.0f);
    // Just above the target the driver coasts, with neither throttle nor brake. The brake comes in
    // somewhere between 0.05 and 6.05 over it.
    AiDriver braking(c.skill, 1);
    rival.speed = target + 6.05f;
    EXPECT_EQ(braking.step(rival, track, 0.0f, player, rivals, use, random).brake, 0.6f);
  }
}

// Starting a drift takes a sharp bend, enough speed and a lucky draw, while holding one needs no
// draw. The constant generators settle the draw: 0.0 passes and 0.99 fails.
TEST_F(DriverStep, DriftsIntoSharpBendsAndHoldsUntilTheyOpen) {
  const int i = sharpest();
  ASSERT_GT(bendMeasure(track, i, 45), 0.45f);
  putAt(rival, i);
  putAt(player, i);
  FunctionRandom low([] { return 0.0; });
  AiDriver d(0.95, 1);
  rival.speed = 25.0f;
  EXPECT_TRUE(d.step(rival, track, 0.0f, player, rivals, use, low).drift);
  FunctionRandom high([] { return 0.99; });
  EXPECT_FALSE(d.step(rival, track, 0.0f, player, rivals, use, high).drift);
  // The test marks the drift as running by hand; the failing draw then shows that holding doesn't
  // depend on chance.
  rival.drifting = 1;
  EXPECT_TRUE(d.step(rival, track, 0.0f, player, rivals, use, high).drift) << "held in the bend";
  rival.speed = 20.0f;
  rival.drifting = 0;
  EXPECT_FALSE(d.step(rival, track, 0.0f, player, rivals, use, low).drift) << "too slow to start";

  // Near the edge of the road the driver lets go, whichever side it is on.
  rival.speed = 25.0f;
  rival.drifting = 1;
  // The draw that would start a drift is used here, so letting go can only come from the distance
  // to the edge.
  for (float side : {-1.0f, 1.0f}) {
    rival.lat = side * (AiDriver::kDriftRoom * track.hw + 0.1f);
    EXPECT_FALSE(d.step(rival, track, 0.0f, player, rivals, use, low).drift) << side;
  }
}

TEST_F(DriverStep, AimBehindGivesFullLockTowardsIt) {
  const int i = straightest();
  putAt(rival, i);
  putAt(player, i);
  AiDriver d(0.95, 5);  // lane 0
  d.lane = 0.0f;
  // A long lane timer keeps the driver from picking another lane, which would move the aim point.
  d.laneT = 100.0f;
  rival.heading += 3.0f;  // facing almost backwards
  const ControlInput in = d.step(rival, track, 0.0f, player, rivals, use, random);
  EXPECT_EQ(std::fabs(in.steer), 1.0f);
}

// Each row sets one situation and the delay left when the driver decides. Rockets need a kart
// within reach ahead (30 does, 200 doesn't), oil one close behind (20 does, 30 doesn't), and nitro
// a straight. An item overdue by more than 6 s goes anyway, hence the pairs around -5.99 and
// -6.001.
TEST_F(DriverStep, ItemsFireWhenTheSituationSuits) {
  const int straight = straightest();
  const int bend = sharpest();
  struct Case {
    const char* what;
    ItemId item;
    double skill;
    int sample;
    float playerGap;  // player's along minus rival's
    float itemT;      // the delay left after this step's countdown
    bool fires;
  };
  const Case cases[] = {
      {"shield at once", ItemId::shield, 0.95, straight, 200, -0.001f, true},
      {"high class too", ItemId::shield, 1.05, straight, 200, -0.001f, true},
      {"not before the delay", ItemId::shield, 0.95, straight, 200, 0.01f, false},
      {"rocket with a kart ahead", ItemId::rocket, 0.95, straight, 30, -0.001f, true},
      {"rocket with nobody ahead", ItemId::rocket, 0.95, straight, 200, -0.001f, false},
      {"rocket held too long", ItemId::rocket, 0.95, straight, 200, -6.001f, true},
      {"oil with a kart behind", ItemId::oil, 0.95, straight, -20, -0.001f, true},
      {"oil with nobody behind", ItemId::oil, 0.95, straight, -30, -5.99f, false},
      {"nitro on a straight", ItemId::nitro, 0.95, straight, 200, -0.001f, true},
      {"nitro waits in a bend", ItemId::nitro, 0.95, bend, 200, -5.99f, false},
      {"unless held too long", ItemId::nitro, 0.95, bend, 200, -6.001f, true},
  };
  for (const Case& c : cases) {
    fired.clear();
    putAt(rival, c.sample);
    player.along = rival.along + c.playerGap;
    rival.item = c.item;
    AiDriver d(c.skill, 1);
    // The step takes 1/60 s off before deciding, so that much is added here to land on the row's
    // value.
    d.itemT = c.itemT + 1.0f / 60.0f;
    d.step(rival, track, 1.0f / 60.0f, player, rivals, use, random);
    EXPECT_EQ(!fired.empty(), c.fires) << c.what;
    // The new delay is drawn at random, so its range is checked rather than one number.
    if (c.fires) {
      EXPECT_GE(d.itemT, 1.0f) << c.what << ": a fresh delay of 1 to 3 s";
      EXPECT_LT(d.itemT, 3.0f) << c.what;
    }
  }
}

// A low class driver draws before using an item: 0.2 skips and 0.7 goes ahead. The second step has
// no time of its own yet fires, so a skipped decision leaves the delay expired and is tried again
// at the next step.
TEST_F(DriverStep, LowClassSkipsHalfTheDecisionsAndNobodyFiresWhatTheyDoNotHold) {
  putAt(rival, straightest());
  player.along = rival.along + 500;
  rival.item = ItemId::shield;
  AiDriver d(0.85, 1);
  d.itemT = 0.0f;
  FunctionRandom skip([] { return 0.2; });
  d.step(rival, track, 0.0f, player, rivals, use, skip);
  EXPECT_TRUE(fired.empty());
  FunctionRandom go([] { return 0.7; });
  d.step(rival, track, 0.0f, player, rivals, use, go);
  EXPECT_EQ(fired.size(), 1u);

  // With the slot empty, a delay of -10 is far past the 6 s limit, so a missing check would call
  // use on an empty optional. A counted second would show as -11.
  rival.item.reset();
  d.itemT = -10.0f;
  d.step(rival, track, 1.0f, player, rivals, use, go);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(d.itemT, -10.0f) << "the delay runs only while an item is held";
}

}  // namespace
}  // namespace race
