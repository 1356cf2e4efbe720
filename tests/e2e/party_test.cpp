// A party in the real window: "Party" on the main menu, the keyboard split in two halves and a
// controller joining, a race on the first circuit with each player driving their own kart from
// their own device, and the controller unplugged mid-race pausing the race.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "support/game_process.h"
#include "support/x11_probe.h"
#include "view_checks.h"

using namespace std::chrono_literals;

namespace {

class PartyTest : public e2e::DebugGameTest {
 protected:
  void TearDown() override {
    if (!x_.connected()) return;
    x_.key("w", false);
    x_.key("Up", false);
  }

  // Clicks the button whose console description holds `action` ("data-act=party").
  bool clickButton(const std::string& action) {
    std::string last;
    for (int turn = 0; turn < 20; ++turn) {
      std::istringstream list(last = game_->command("buttons").value_or(""));
      std::string entry;
      while (std::getline(list, entry, ';')) {
        int x = 0, y = 0;
        if (e2e::contains(entry, action) && (std::istringstream(entry) >> x >> y)) {
          x_.click(window_, x, y);
          std::this_thread::sleep_for(400ms);
          return true;
        }
      }
      std::this_thread::sleep_for(300ms);
    }
    ADD_FAILURE() << "no button " << action << ": " << last;
    return false;
  }

  void tap(const std::string& keysym) {
    x_.tapKey(keysym);
    std::this_thread::sleep_for(400ms);
  }

  void padTap(const std::string& control) {
    EXPECT_EQ(game_->command("pad press " + control).value_or(""), "ok");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(game_->command("pad release " + control).value_or(""), "ok");
    std::this_thread::sleep_for(300ms);
  }

  double speedOf(int kart) {
    return e2e::numberField(game_->command("kart " + std::to_string(kart)).value_or(""), "speed");
  }
};

TEST_F(PartyTest, TwoOnTheKeyboardAndAControllerRaceAndAnUnpluggedControllerPauses) {
  ASSERT_TRUE(waitFor("pad attach xbox", "pad attached", 10s));
  x_.moveMouse(window_, 550, 400);  // keys reach the window that holds the pointer
  ASSERT_TRUE(clickButton("data-act=party"));
  tap("Return");
  padTap("a");
  tap("q");
  // Three seats, each with its kart arrows: the left half, the controller, the right half.
  ASSERT_TRUE(waitFor("buttons", "data-party=prev data-arg=2", 10s));
  ASSERT_TRUE(clickButton("data-party=race"));
  ASSERT_TRUE(clickButton("data-track=0"));
  ASSERT_TRUE(waitFor("game", "phase=count", 120s));
  ASSERT_TRUE(game_->command("skip").has_value());
  ASSERT_TRUE(waitFor("game", "phase=race", 30s));

  // W drives P1, the controller's A P2, the up arrow P3.
  x_.key("w", true);
  x_.key("Up", true);
  ASSERT_EQ(game_->command("pad press a").value_or(""), "ok");
  std::this_thread::sleep_for(2500ms);
  for (int kart = 0; kart < 3; ++kart) EXPECT_GT(speedOf(kart), 8.0) << "kart " << kart;
  if (const char* shots = std::getenv("SKIDLARK_E2E_SHOTS"))
    game_->command(std::string("shot ") + shots + "/party-race.png");

  ASSERT_EQ(game_->command("pad detach").value_or(""), "pad detached");
  EXPECT_TRUE(waitFor("game", "phase=paused", 10s));
  if (const char* shots = std::getenv("SKIDLARK_E2E_SHOTS"))
    game_->command(std::string("shot ") + shots + "/party-unplugged.png");
}

}  // namespace
