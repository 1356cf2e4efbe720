// How many steps of 1/60 s each simulation timer lasts. A timer that is a whole number of steps
// long runs out on exactly that step, as the strict comparisons of the rules count it in exact
// arithmetic: a 1.4 s nitro boosts on 84 steps, not 85.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "race/item_field.h"
#include "race/item_field_view.h"
#include "race/kart.h"
#include "race_fixtures.h"

namespace race {
namespace {

using testing::circuit;

// A 60 Hz display's step, as the game hands it on: in double precision.
constexpr double kStep = 1.0 / 60.0;
// No timer here is near this long; a count that reaches it has run away.
constexpr int kStepCap = 5000;

struct Timers : ::testing::Test {
  SeededRandom random{3};
  const world::Track& track = circuit(0);
  ItemField field{track, random};
  ItemFieldView view{field};
  Kart kart{"kart-oobi", {"You", false}};
  Kart other{"kart-oodi", {"Dash", true}};
  std::vector<Kart*> karts{&kart};
  FrameEvents events;
  ItemField::Emit emit = [](ItemEvent, Kart&, const Kart*) {};

  // Far from every box and pad, on the centre line.
  static constexpr float kClear = 150.0f;

  void SetUp() override {
    kart.place(track, kClear, 0.0f);
    other.place(track, kClear + 40.0f, 0.0f);
  }

  // One race step for the kart alone: it moves, then the field acts. The kart is held in place
  // (so it meets nothing on the way) unless `roam`.
  void raceStep(ControlInput in = {}, bool roam = false) {
    const glm::vec3 at = kart.pos;
    kart.update(kStep, in, track, events);
    if (!roam) kart.pos = at;
    field.update(kStep, karts, emit);
    view.sync();
  }

  // Steps while `running` holds before the step; returns how many ran.
  static int stepsWhile(const std::function<bool()>& running, const std::function<void()>& step) {
    int n = 0;
    while (running() && n < kStepCap) {
      step();
      ++n;
    }
    return n;
  }
};

TEST_F(Timers, KartTimersRunTheirWholeNumberOfSteps) {
  struct Case {
    std::string what;
    std::function<void(Timers&)> set;
    std::function<bool(const Kart&)> running;
    int steps;
  };
  const Case cases[] = {
      {"nitro 1.4 s",
       [](Timers& t) {
         t.kart.item = ItemId::nitro;
         t.field.use(t.kart, t.karts);
       },
       [](const Kart& k) { return k.boostT > 0.0; }, 84},
      {"mini-turbo level 1, 0.6 s", [](Timers& t) { t.kart.boostT = 0.6; },
       [](const Kart& k) { return k.boostT > 0.0; }, 36},
      {"mini-turbo level 3, 1.5 s", [](Timers& t) { t.kart.boostT = 1.5; },
       [](const Kart& k) { return k.boostT > 0.0; }, 90},
      {"spin-out 1.1 s", [](Timers& t) { ASSERT_TRUE(t.kart.hit()); }, [](const Kart& k) { return k.spinT > 0.0; }, 66},
      {"shield 8 s",
       [](Timers& t) {
         t.kart.item = ItemId::shield;
         t.field.use(t.kart, t.karts);
       },
       [](const Kart& k) { return k.shield > 0.0; }, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kart.resetForRace();
    kart.speed = 0.0f;
    c.set(*this);
    EXPECT_EQ(stepsWhile([&] { return c.running(kart); }, [&] { raceStep(); }), c.steps);
  }
}

TEST_F(Timers, APadBoostsForFiftyFourStepsAndFiresAgainOnlyBelowFourTenths) {
  const ItemField::Pad& pad = field.pads[0];
  kart.pos = pad.pos;
  field.update(kStep, karts, emit);
  ASSERT_DOUBLE_EQ(kart.boostT, 0.9);

  // Held on the pad: 0.9 − 30 steps is exactly 0.4, which is not below 0.4.
  int fired = -1;
  for (int n = 1; n <= 40 && fired < 0; ++n) {
    const double before = kart.boostT;
    raceStep();
    if (kart.boostT > before) fired = n;
  }
  EXPECT_EQ(fired, 31);

  // Off the pad, a fresh 0.9 s boost drives on 54 steps.
  kart.place(track, kClear, 0.0f);
  kart.boostT = 0.0;
  kart.boostFor(0.9);
  EXPECT_EQ(stepsWhile([&] { return kart.boostT > 0.0; }, [&] { raceStep(); }), 54);
}

TEST_F(Timers, ABoxStaysAwayOneHundredAndEightyStepsAfterItIsTaken) {
  ItemField::Box& box = field.boxes[0];
  kart.pos = box.pos;
  field.update(kStep, karts, emit);
  view.sync();
  const gfx::Node& shown = *view.boxMeshes()[0];
  ASSERT_TRUE(kart.item.has_value());
  ASSERT_FALSE(shown.visible);
  kart.place(track, kClear, 0.0f);
  EXPECT_EQ(stepsWhile([&] { return !shown.visible; }, [&] { raceStep(); }), 180);
}

TEST_F(Timers, ASlickAndARocketLastTheirWholeLives) {
  kart.item = ItemId::oil;
  field.use(kart, karts);
  ASSERT_EQ(field.slicks.size(), 1u);
  // The kart stands 3 m ahead of its slick, out of its 2 m reach.
  EXPECT_EQ(stepsWhile([&] { return !field.slicks.empty(); }, [&] { raceStep(); }), 1080);

  kart.item = ItemId::rocket;
  field.use(kart, karts);  // nobody ahead: it follows the road until it is spent
  ASSERT_EQ(field.rockets.size(), 1u);
  EXPECT_EQ(stepsWhile([&] { return !field.rockets.empty(); }, [&] { raceStep(); }), 360);
}

TEST_F(Timers, AChargeOfExactlyFortyTwoStepsIsNotYetLevelOne) {
  // Drifting with the wheel turned charges one second per second; the drift begins on the first
  // step and charges on it too.
  for (const auto& [held, level] : {std::pair{42, 0}, std::pair{43, 1}}) {
    SCOPED_TRACE(held);
    kart.place(track, kClear, 0.0f);
    kart.drifting = 0;
    kart.speed = 20.0f;
    for (int i = 0; i < held; ++i) {
      kart.speed = 20.0f;
      raceStep({1, 0, 1, true});
    }
    EXPECT_EQ(kart.charge(), level);
    events = {};
    raceStep({1, 0, 1, false});
    EXPECT_EQ(events.boost.value_or(0), level);
  }
}

TEST(TimerSteps, TheCountdownRunsTwoHundredAndFourSteps) {
  testing::GameRig rig;
  rig.startRace(0);
  ASSERT_EQ(rig.game->state().phase, Phase::count);
  std::vector<std::string> digits;
  int steps = 0;
  while (rig.game->state().phase == Phase::count && steps < kStepCap) {
    rig.frame();
    ++steps;
    // The digit shown on the step at which exactly 2 s and exactly 1 s are left.
    if (steps == 84 || steps == 144) digits.push_back(rig.hud.countText());
  }
  EXPECT_EQ(steps, 204);
  EXPECT_EQ(digits, (std::vector<std::string>{"2", "1"}));
}

}  // namespace
}  // namespace race
