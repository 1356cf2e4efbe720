// The game's window on a real X server: its size, place, limits, first colour, and closing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "support/game_process.h"
#include "support/x11_probe.h"

using namespace std::chrono_literals;

namespace {

bool near(const e2e::Rgb& c, int r, int g, int b, int tol = 6) {
  return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

}  // namespace

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (scripts/test starts one)";
    ASSERT_TRUE(x_.connected());
  }
  e2e::X11Probe x_;
};

TEST_F(WindowTest, OpensCentredAtItsSizeWithItsLimitsAndBackground) {
  e2e::TempDir home("window");
  e2e::GameProcess game(SKIDLARK_EXE, home.path());
  const auto w = x_.waitForWindow("skidlark", 20s);
  ASSERT_NE(w, 0u) << "no window titled skidlark";
  const auto g = x_.geometry(w);
  EXPECT_EQ(g.width, 1100);
  EXPECT_EQ(g.height, 800);
  // The test server's screen is 1280 × 1024.
  EXPECT_NEAR(g.x, (1280 - 1100) / 2, 2);
  EXPECT_NEAR(g.y, (1024 - 800) / 2, 2);
  const auto min = x_.minimumSize(w);
  ASSERT_TRUE(min.has_value());
  EXPECT_EQ(min->first, 360);
  EXPECT_EQ(min->second, 520);
  // The first thing shown is the splash colour #131824, edge to edge.
  for (auto [px, py] : {std::pair{3, 3}, std::pair{1096, 796}}) {
    // The server paints the window's background at once; allow for its first expose to land.
    auto c = x_.pixel(w, px, py);
    for (int i = 0; i < 10 && !near(c, 0x13, 0x18, 0x24); ++i) {
      std::this_thread::sleep_for(50ms);
      c = x_.pixel(w, px, py);
    }
    EXPECT_TRUE(near(c, 0x13, 0x18, 0x24)) << px << "," << py << ": " << c.r << " " << c.g << " " << c.b;
  }
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProcessWithStatusZero) {
  e2e::TempDir home("close");
  e2e::GameProcess game(SKIDLARK_EXE, home.path());
  const auto w = x_.waitForWindow("skidlark", 20s);
  ASSERT_NE(w, 0u);
  std::this_thread::sleep_for(500ms);
  x_.requestClose(w);
  const auto status = game.waitExit(15s);
  ASSERT_TRUE(status.has_value()) << "still running after the close request";
  EXPECT_EQ(*status, 0);
}

TEST_F(WindowTest, ControlPlusDoesNotZoomTheInterface) {
  e2e::TempDir home("zoom");
  e2e::GameProcess game(SKIDLARK_EXE, home.path());
  const auto w = x_.waitForWindow("skidlark", 20s);
  ASSERT_NE(w, 0u);
  std::this_thread::sleep_for(500ms);
  const auto before = x_.geometry(w);
  x_.key("Control_L", true);
  x_.tapKey("plus");
  x_.tapKey("equal");
  x_.key("Control_L", false);
  std::this_thread::sleep_for(300ms);
  const auto after = x_.geometry(w);
  EXPECT_EQ(after.width, before.width);
  EXPECT_EQ(after.height, before.height);
  EXPECT_TRUE(game.running());
}
