// The game's window on a real X server: its size, place, limits, first colour, closing it, and
// the browser-style zoom keys that must not zoom it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "support/game_process.h"
#include "support/x11_probe.h"
#include "view_checks.h"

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

// A zoom would scale the interface: the menu card's edges and texts would move. With the camera
// pinned the picture stands still but for the season's falling particles, so two lines of pixels
// across the card (through the kart row, and down the middle from the title to the footer) must
// change no more after Control and plus, equal or keypad plus than between two looks without a
// key. The lines are checked to cross the interface: hiding it changes them.
class ZoomTest : public e2e::DebugGameTest {
 protected:
  std::vector<e2e::Rgb> linesAcross() {
    std::vector<e2e::Rgb> line;
    for (int x = 0; x < 1100; x += 4) line.push_back(x_.pixel(window_, x, 500));
    for (int y = 240; y < 800; y += 4) line.push_back(x_.pixel(window_, 550, y));
    return line;
  }
  static int differing(const std::vector<e2e::Rgb>& a, const std::vector<e2e::Rgb>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += e2e::channelDistance(a[i], b[i]) > 24;
    return n;
  }
};

TEST_F(ZoomTest, ControlPlusDoesNotZoomTheInterface) {
  ASSERT_TRUE(waitFor("view 0 0 14 -40 0 0 0", "ok", 10s));
  // The card shows once the splash has faded out over a few frames of a slow renderer.
  int card = 0;
  for (int i = 0; i < 30 && card <= 60; ++i) {
    std::this_thread::sleep_for(700ms);
    const auto shown = linesAcross();
    ASSERT_TRUE(waitFor("ui off", "ok", 5s));
    std::this_thread::sleep_for(700ms);
    card = differing(shown, linesAcross());
    ASSERT_TRUE(waitFor("ui on", "ok", 5s));
  }
  ASSERT_GT(card, 60) << "the lines must cross the menu card";
  // The daily gift may open by itself meanwhile; the comparison starts once the picture stands.
  auto before = linesAcross();
  int noise = card;
  for (int i = 0; i < 30 && noise > card / 8; ++i) {
    std::this_thread::sleep_for(1000ms);
    const auto now = linesAcross();
    noise = differing(before, now);
    before = now;
  }
  ASSERT_LE(noise, card / 8) << "the picture must stand still for the comparison";

  const auto geometry = x_.geometry(window_);
  x_.key("Control_L", true);
  x_.tapKey("plus");
  x_.tapKey("equal");
  x_.tapKey("KP_Add");
  x_.key("Control_L", false);
  std::this_thread::sleep_for(1500ms);
  const auto after = linesAcross();
  EXPECT_LE(differing(before, after), noise + 12)
      << "the interface moved: it was zoomed (card " << card << ", stillness " << noise << ")";
  EXPECT_EQ(x_.geometry(window_).width, geometry.width);
  EXPECT_EQ(x_.geometry(window_).height, geometry.height);
  EXPECT_TRUE(game_->running());
}
