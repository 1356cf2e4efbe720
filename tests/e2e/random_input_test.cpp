// Random input over every card, as a restless player gives it: keys, mouse clicks and pad presses
// mixed at random, with races hurried to their results and the meta panel's views opened now and
// then. The game must answer its console the whole time and close cleanly at the end, so the
// sanitizers' reports (a use after free ends the process) fail the test. The run is bounded in
// time and in steps; its seed is printed, and SKIDLARK_SOAK_SEED replays it (SKIDLARK_SOAK_SECONDS
// lengthens it for a longer soak by hand).
//
// The same program start first plays the mixes of keys and clicks that once crashed the menus.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "view_checks.h"

using namespace std::chrono_literals;

namespace e2e {
namespace {

struct Button {
  int x = 0, y = 0;
  std::string action;
};

// "x y data-act=pick; x y data-kart=dash ..." from the console's `buttons`.
std::vector<Button> parseButtons(const std::string& answer) {
  std::vector<Button> out;
  if (answer.rfind("buttons none", 0) == 0) return out;
  std::stringstream in(answer);
  for (std::string part; std::getline(in, part, ';');) {
    std::stringstream fields(part);
    Button b;
    if (!(fields >> b.x >> b.y)) continue;
    std::getline(fields, b.action);
    out.push_back(b);
  }
  return out;
}

class RandomInputTest : public DebugGameTest {
 protected:
  void SetUp() override {
    // Links the panel opens go to a script of ours rather than a browser; the game server is a
    // loopback port nobody listens on, so every request fails at once.
    const auto bin = tools_.path() / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
    setenv("SKIDLARK_GAME_SERVER", "https://127.0.0.1:9", 1);
    DebugGameTest::SetUp();
    // The phase is the menu a moment before the menu card is laid out and its buttons listed.
    ASSERT_TRUE(waitFor("buttons", "data-act=how", 30s)) << "the menu card is up";
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    unsetenv("SKIDLARK_GAME_SERVER");
  }

  std::string answer(const std::string& line) { return game_->command(line, 30s).value_or("(no answer)"); }

  bool clickButton(const std::string& action) {
    for (const Button& b : parseButtons(answer("buttons")))
      if (contains(b.action, action)) {
        x_.click(window_, b.x, b.y);
        std::this_thread::sleep_for(250ms);
        return true;
      }
    ADD_FAILURE() << "no button " << action << " in: " << answer("buttons");
    return false;
  }
  void tap(const std::string& keysym) {
    x_.tapKey(keysym);
    std::this_thread::sleep_for(250ms);
  }

  TempDir tools_{"random-input"};
  std::string oldPath_;
};

TEST_F(RandomInputTest, KeysClicksAndPadPressesAtRandomOverEveryCard) {
  // Tab, then the mouse on a card that the click replaces; then pausing by keys and by the button.
  for (int round = 0; round < 3; ++round) {
    tap("Tab");
    ASSERT_TRUE(clickButton("data-act=how"));
    ASSERT_TRUE(clickButton("data-act=menu"));
  }
  ASSERT_TRUE(game_->running());
  // A pad drives the menus too, and the open panel takes the focus: the daily gift by keys alone.
  ASSERT_EQ(answer("pad attach"), "pad attached");
  answer("meta open daily");
  ASSERT_TRUE(waitFor("focus", "focus", 5s));
  for (int i = 0; i < 12 && !contains(answer("focus"), "data-lm=take-daily"); ++i) tap("Tab");
  EXPECT_TRUE(contains(answer("focus"), "data-lm=take-daily")) << "the panel's buttons take the ring";
  tap("Return");
  EXPECT_TRUE(waitFor("meta where Claimed today. Come back tomorrow!", " ", 10s)) << "Enter claims the gift";
  tap("Escape");

  const char* env = std::getenv("SKIDLARK_SOAK_SEED");
  const std::uint32_t seed = env ? static_cast<std::uint32_t>(std::strtoul(env, nullptr, 10)) : std::random_device{}();
  const char* secondsEnv = std::getenv("SKIDLARK_SOAK_SECONDS");
  const auto length = std::chrono::seconds(secondsEnv ? std::atoi(secondsEnv) : 75);
  std::cout << "random input: seed " << seed << " (SKIDLARK_SOAK_SEED=" << seed << " replays it), " << length.count()
            << " s\n";
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
  static const char* const kKeys[] = {"Tab", "Up", "Down", "Left", "Right", "Return", "space", "Escape", "p"};
  static const char* const kPad[] = {"dpup", "dpdown", "dpleft", "dpright", "a", "b", "start"};
  static const char* const kViews[] = {"daily", "season", "shop"};
  const Geometry g = x_.geometry(window_);
  std::vector<Button> buttons;
  int steps = 0;
  std::map<std::string, int> phases;
  const auto end = std::chrono::steady_clock::now() + length;
  for (; steps < 3000 && std::chrono::steady_clock::now() < end; ++steps) {
    const int r = pick(100);
    // Enter, Space and the pad's A press the focused button: never the "Quit" link.
    auto onQuit = [&] { return contains(answer("focus"), "data-act=quit"); };
    if (r < 30) {
      const std::string key = kKeys[pick(std::size(kKeys))];
      if ((key != "Return" && key != "space") || !onQuit()) x_.tapKey(key);
    } else if (r < 55) {
      if (buttons.empty() || pick(3) == 0) buttons = parseButtons(answer("buttons"));
      if (!buttons.empty()) {
        const Button& b = buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))];
        if (!contains(b.action, "data-act=quit")) x_.click(window_, b.x, b.y);
        buttons.clear();
      }
    } else if (r < 65) {
      // Anywhere but on the "Quit" link, which would end the run as the close button does.
      const int x = pick(g.width), y = pick(g.height);
      bool nearQuit = false;
      for (const Button& b : parseButtons(answer("buttons")))
        nearQuit =
            nearQuit || (contains(b.action, "data-act=quit") && std::abs(x - b.x) < 60 && std::abs(y - b.y) < 24);
      if (!nearQuit) x_.click(window_, x, y);
      buttons.clear();
    } else if (r < 82) {
      const std::string control = kPad[pick(std::size(kPad))];
      if (control == "a" && onQuit()) continue;
      answer("pad press " + control);
      std::this_thread::sleep_for(30ms);
      answer("pad release " + control);
    } else if (r < 86) {
      answer(std::string("meta open ") + kViews[pick(std::size(kViews))]);
    } else if (r < 88) {
      answer("meta close");
    } else {
      // A race runs to its end with the autopilot, so the results and cup cards come up too.
      const std::string state = answer("game");
      const auto at = state.find("phase=");
      const std::string phase = at == std::string::npos ? "?" : state.substr(at + 6, state.find(' ', at) - at - 6);
      ++phases[phase];
      if (phase == "count") answer("skip");
      if (phase == "race") {
        answer("laps 1");
        answer("auto on");
        answer("sim 45");
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40 + pick(80)));
    if (steps % 25 == 0) {
      ASSERT_TRUE(game_->running()) << "the game ended at step " << steps << ", seed " << seed;
    }
  }
  std::cout << "random input: " << steps << " steps; phases seen:";
  for (const auto& [phase, n] : phases) std::cout << " " << phase << "×" << n;
  std::cout << "\n";
  ASSERT_TRUE(game_->running()) << "seed " << seed;
  EXPECT_TRUE(contains(answer("game"), "phase=")) << "the console still answers, seed " << seed;
  x_.requestClose(window_);
  const auto status = game_->waitExit(60s);
  ASSERT_TRUE(status.has_value()) << "the game did not close, seed " << seed;
  EXPECT_EQ(*status, 0) << "seed " << seed;
}

}  // namespace
}  // namespace e2e
