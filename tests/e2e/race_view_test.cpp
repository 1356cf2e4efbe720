// A race in the real window: the countdown is skipped, the player holds the Up arrow on the
// keyboard, the kart gets going and the race clock runs, and the chase camera shows the kart in
// the lower middle of the view with road around it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "support/game_process.h"
#include "support/x11_probe.h"
#include "view_checks.h"

using namespace std::chrono_literals;

namespace {

class RaceViewTest : public e2e::DebugGameTest {
 protected:
  void TearDown() override {
    if (x_.connected()) x_.key("Up", false);  // a skipped test has no display to let go on
  }

  double field(const std::string& line, const std::string& name) {
    return e2e::numberField(game_->command(line).value_or(""), name);
  }
};

TEST_F(RaceViewTest, HeldUpArrowDrivesTheKartAndTheChaseCameraShowsIt) {
  ASSERT_EQ(game_->command("ui off").value_or(""), "ok");  // the kart, not the HUD, in the lower middle
  // The game refuses a start until its boot has shown the menu.
  ASSERT_TRUE(waitFor("start 0 race", "starting track 0", 120s));
  ASSERT_TRUE(waitFor("game", "phase=count", 180s));
  ASSERT_TRUE(game_->command("skip").has_value());
  ASSERT_TRUE(waitFor("game", "phase=race", 30s));

  // Keys reach the window that holds the pointer.
  x_.moveMouse(window_, 550, 400);
  x_.key("Up", true);
  x_.sync();
  const double clockBefore = field("game", "raceT");
  ASSERT_FALSE(std::isnan(clockBefore));
  // Drive until the kart is well under way (slow builds take longer to cover the same race time).
  const auto end = std::chrono::steady_clock::now() + 60s;
  double speed = 0.0;
  while (std::chrono::steady_clock::now() < end && !(speed > 12.0)) {
    std::this_thread::sleep_for(300ms);
    speed = field("kart", "speed");
  }
  EXPECT_GT(speed, 12.0) << "the Up arrow does not drive the kart";
  const double clockAfter = field("game", "raceT");
  EXPECT_GT(clockAfter, clockBefore + 0.5) << "the race clock stands still";
  EXPECT_TRUE(e2e::contains(game_->command("game").value_or(""), "phase=race"));
  std::this_thread::sleep_for(1s);  // let the chase camera settle behind the moving kart

  // Road behind the kart, in the lower left corner of the view (its shadow falls to the lower right).
  const e2e::Rgb road = e2e::medianColour(x_, window_, 80, 730, 220, 60);
  const e2e::Rgb expectedRoad = e2e::litFloorColour("#4a4d55", {"#dff1ff", 1.15, "#fff3dc", 2.4});
  EXPECT_LE(e2e::channelDistance(road, expectedRoad), 14) << "road " << road << ", expected about " << expectedRoad;

  // The kart: most pixels around the lower middle are not road.
  int kart = 0, all = 0;
  for (int y = 440; y < 560; y += 6) {
    for (int x = 480; x < 620; x += 6) {
      ++all;
      if (e2e::channelDistance(x_.pixel(window_, x, y), road) > 30) ++kart;
    }
  }
  EXPECT_GT(kart, all * 4 / 10) << kart << " of " << all << " pixels in the lower middle differ from the road";
  x_.key("Up", false);
  x_.sync();
}

}  // namespace
