// The game as a Linux desktop meets it: the launcher entry matches the window it opens, and a
// start that fails where a display exists shows its reason in a message box that waits for the
// player, not only on an error stream nobody reads.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "support/game_process.h"
#include "support/x11_probe.h"

using namespace std::chrono_literals;

namespace {

// The value of `key=` in the desktop entry, or "" when it has none.
std::string desktopEntryValue(const std::string& key) {
  std::ifstream file(SKIDLARK_DESKTOP_FILE);
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return {};
}

class DesktopEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (scripts/test starts one)";
    ASSERT_TRUE(x_.connected());
  }
  e2e::X11Probe x_;
};

}  // namespace

TEST_F(DesktopEntryTest, TheLauncherEntryNamesTheWindowsClass) {
  const std::string wmClass = desktopEntryValue("StartupWMClass");
  ASSERT_FALSE(wmClass.empty()) << "the desktop entry has no StartupWMClass";
  e2e::TempDir home("desktop-entry");
  e2e::GameProcess game(SKIDLARK_EXE, home.path());
  const auto w = x_.waitForWindow("skidlark", 20s);
  ASSERT_NE(w, 0u) << "no window titled skidlark";
  EXPECT_EQ(x_.windowClass(w), wmClass);
}

// An OpenGL that offers only version 2.1, as an old graphics driver does, cannot give the game its
// 3.3 context: the game cannot start, says why in a box, and ends with its failure status once the
// player has closed the box.
TEST_F(DesktopEntryTest, AFailedStartWaitsInAMessageBoxUntilThePlayerClosesIt) {
  e2e::TempDir home("start-failure");
  e2e::GameProcess game(SKIDLARK_EXE, home.path(), {"MESA_GL_VERSION_OVERRIDE=2.1"});
  const auto box = x_.waitForWindow("skidlark", 20s);
  ASSERT_NE(box, 0u) << "no message box came up";
  const auto g = x_.geometry(box);
  // A box sized for one line of text, not the 1100 × 800 game window.
  EXPECT_LT(g.width, 1000);
  EXPECT_LT(g.height, 400);
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(game.running()) << "the game ended without waiting for the player";
  x_.savePpm(box, (home.path() / "box.ppm").string());
  // The pointer over the box gives it the keyboard (no window manager here); Return presses OK.
  x_.moveMouse(box, g.width / 2, g.height / 2);
  x_.tapKey("Return");
  EXPECT_EQ(game.waitExit(15s), std::optional<int>(1));
}
