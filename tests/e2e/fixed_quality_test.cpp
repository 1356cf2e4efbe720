// A render quality the player fixed in the options holds through a slow stretch of a race, where
// "Auto" steps down: the game is held up in bursts (stopped and let go again, as a busy machine
// would), so its frame rate falls below the ladder's threshold for seconds on the real path.
#include <signal.h>

#include <cstdio>

#include "comforts_fixture.h"

namespace e2e {
namespace {

class FixedQualityTest : public ComfortsTest {
 protected:
  // Holds the game up for two thirds of every 45 ms, so that no frame comes sooner than the
  // ladder's threshold allows (28 fps), for `seconds`, or until `done` answers true.
  void slowStretch(double seconds, const std::function<bool()>& done = {}) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int bursts = 0;
    while (std::chrono::steady_clock::now() < end) {
      ::kill(game_->pid(), SIGSTOP);
      std::this_thread::sleep_for(30ms);
      ::kill(game_->pid(), SIGCONT);
      std::this_thread::sleep_for(15ms);
      if (done && ++bursts % 10 == 0 && done()) return;
    }
  }

  // Steps the Picture tab's quality with its "-" or "+" until the settings read `name`.
  bool qualityTo(const char* arg, const std::string& name) {
    if (!focusOn([&] { tap("Tab"); }, "data-tab=picture")) return false;
    tap("Return");
    if (!focusOn([&] { tap("Tab"); }, std::string("data-opt=quality data-arg=") + arg)) return false;
    for (int i = 0; i < 4; ++i) {
      if (contains(answer("settings"), "\"quality\":\"" + name + "\"")) return true;
      tap("Return");
    }
    return contains(answer("settings"), "\"quality\":\"" + name + "\"");
  }
};

TEST_F(FixedQualityTest, AFixedLevelHoldsThroughASlowStretchWhereAutoStepsDown) {
  // Auto, the default, steps down in a slow stretch: how long that takes here sets the length of
  // the stretch the fixed level must hold through.
  ASSERT_TRUE(waitFor("start 0 trial", "starting track 0", 30s));
  ASSERT_TRUE(waitPhase("count"));
  answer("skip");
  ASSERT_TRUE(waitPhase("race"));
  ASSERT_EQ(numberField(answer("game"), "quality"), 2.0) << "Auto starts from the top";
  const auto start = std::chrono::steady_clock::now();
  slowStretch(30.0, [&] { return numberField(answer("game"), "quality") < 2.0; });
  const std::chrono::duration<double> stepped = std::chrono::steady_clock::now() - start;
  ASSERT_LT(numberField(answer("game"), "quality"), 2.0) << "Auto steps down in a slow stretch";

  // Medium, set from the pause card, holds through a longer stretch.
  tap("Escape");
  ASSERT_TRUE(waitPhase("paused"));
  ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-act=options"));
  tap("Return");
  ASSERT_TRUE(qualityTo("+", "medium"));
  EXPECT_EQ(numberField(answer("game"), "quality"), 1.0);
  tap("Escape");
  tap("Escape");
  ASSERT_TRUE(waitPhase("race"));
  slowStretch(stepped.count() + 3.0);
  const std::string held = answer("game");
  EXPECT_LT(numberField(held, "fps"), 28.0) << "the stretch was slow: " << held;
  EXPECT_EQ(numberField(held, "quality"), 1.0) << held;
  std::printf("Auto stepped down after %.1f s of the slow stretch\n", stepped.count());
}

}  // namespace
}  // namespace e2e
