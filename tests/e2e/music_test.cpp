// The music heard through the real sound output: SDL's file-writing driver stands in for a sound
// card, so the game's own output and audio callback play it. Silent until the first key, the
// menu theme in the menu, the circuit's song in a race, nothing once the sound link is off, and
// the options' music and master sliders heard at their ends. The level is the output's own
// meter, read through the debug console.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "view_checks.h"

using namespace std::chrono_literals;

namespace {

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (scripts/test starts one)";
    ASSERT_TRUE(x_.connected());
    ASSERT_TRUE(e2e::writeDebugStore(home_.path())) << "needs the sqlite3 shell (scripts/setup)";
    game_ = std::make_unique<e2e::GameProcess>(
        SKIDLARK_EXE, home_.path(),
        std::vector<std::string>{"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + sound().string()});
    window_ = x_.waitForWindow("skidlark", 60s);
    ASSERT_NE(window_, 0u) << "no window titled skidlark";
    ASSERT_TRUE(waitMusic(
        "menu", [](double) { return true; }, 120s));
  }

  std::filesystem::path sound() const { return home_.path() / "output.raw"; }

  // Waits until the music plays `song` with the output's level passing `ok`.
  bool waitMusic(const std::string& song, const std::function<bool(double)>& ok,
                 std::chrono::milliseconds timeout = 20s) {
    std::string last;
    const bool done = e2e::waitForAnswer(
        *game_, "music",
        [&](const std::string& a) {
          return e2e::contains(a, "song=\"" + song + "\"") && ok(e2e::numberField(a, "level"));
        },
        timeout, &last);
    if (!done) ADD_FAILURE() << "waiting for " << song << ", last answer: " << last;
    return done;
  }

  // The level stays below kSilent for a second and a half while the menu theme is chosen.
  bool staysSilent() {
    for (int i = 0; i < 6; ++i) {
      const auto answer = game_->command("music");
      if (!answer || e2e::numberField(*answer, "level") >= kSilent) {
        ADD_FAILURE() << "heard: " << answer.value_or("(no answer)");
        return false;
      }
      std::this_thread::sleep_for(250ms);
    }
    return true;
  }

  static constexpr double kSilent = 0.0002;

  e2e::X11Probe x_;
  e2e::TempDir home_{"music"};
  std::unique_ptr<e2e::GameProcess> game_;
  unsigned long window_ = 0;
};

constexpr double kHeard = 0.003;  // RMS: the quietest passage of a theme is well above this

TEST_F(MusicTest, PlaysInTheMenuAndTheRaceAndTheSoundLinkSilencesIt) {
  // Before the first input nothing is opened, let alone played.
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(waitMusic(
      "menu", [](double level) { return level == 0.0; }, 2s));
  EXPECT_FALSE(std::filesystem::exists(sound()));

  // The first input, a key, opens the output and the menu theme is heard.
  x_.moveMouse(window_, 20, 20);
  x_.tapKey("Shift_L");
  x_.sync();
  EXPECT_TRUE(waitMusic("menu", [](double level) { return level > kHeard; }));
  EXPECT_TRUE(std::filesystem::exists(sound()));

  // The sound link turns everything off while the theme plays, and on again.
  auto clickLink = [&](const std::string& label) {
    int x = 0, y = 0;
    std::string where;
    ASSERT_TRUE(e2e::waitForAnswer(
        *game_, "meta where " + label,
        [&](const std::string& a) { return std::sscanf(a.c_str(), "%d %d", &x, &y) == 2; }, 10s, &where))
        << label << ": " << where;
    x_.click(window_, x, y);
    x_.sync();
  };
  clickLink("🔊 Sound on");
  EXPECT_TRUE(waitMusic("menu", [](double level) { return level < kSilent; }));
  EXPECT_TRUE(staysSilent());
  clickLink("🔇 Sound off");
  EXPECT_TRUE(waitMusic("menu", [](double level) { return level > kHeard; }));

  ASSERT_TRUE(e2e::waitForAnswer(
      *game_, "start 2", [](const std::string& a) { return e2e::contains(a, "starting"); }, 10s));
  ASSERT_TRUE(e2e::waitForAnswer(
      *game_, "skip", [](const std::string& a) { return e2e::contains(a, "skipped"); }, 60s));
  EXPECT_TRUE(waitMusic("Night Ring", [](double level) { return level > kHeard; }));
}

// The music and master sliders of the options, pressed with the keyboard: each at 0 % silences
// the theme, and turned up again brings it back.
TEST_F(MusicTest, TheOptionsVolumeSlidersAreHeardOnTheOutput) {
  x_.tapKey("Shift_L");
  ASSERT_TRUE(waitMusic("menu", [](double level) { return level > kHeard; }));
  auto tap = [&](const char* key) {
    x_.tapKey(key);
    std::this_thread::sleep_for(150ms);
  };
  // Tabs until the focus ring is on the button that names `target`.
  auto focusOn = [&](const std::string& target) {
    for (int i = 0; i < 40; ++i) {
      tap("Tab");
      if (const auto a = game_->command("focus"); a && e2e::contains(*a, target)) return true;
    }
    return false;
  };
  // Presses the focused stepper until the setting reads `value`.
  auto pressUntil = [&](const std::string& slider, int value) {
    const std::string want = "\"" + slider + "\":" + std::to_string(value) + ",";
    for (int i = 0; i < 15; ++i) {
      tap("Return");
      if (const auto a = game_->command("settings"); a && e2e::contains(*a, want)) return true;
    }
    return false;
  };
  ASSERT_TRUE(focusOn("data-act=options"));
  tap("Return");
  for (const char* slider : {"music", "master"}) {
    SCOPED_TRACE(slider);
    ASSERT_TRUE(focusOn(std::string("data-opt=") + slider + " data-arg=-"));
    ASSERT_TRUE(pressUntil(slider, 0));
    EXPECT_TRUE(waitMusic("menu", [](double level) { return level < kSilent; })) << "at 0 %";
    EXPECT_TRUE(staysSilent());
    ASSERT_TRUE(focusOn(std::string("data-opt=") + slider + " data-arg=+"));
    ASSERT_TRUE(pressUntil(slider, 100));
    EXPECT_TRUE(waitMusic("menu", [](double level) { return level > kHeard; })) << "at 100 %";
  }
}

}  // namespace
