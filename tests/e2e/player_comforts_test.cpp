// The comforts a PC player expects, in the real game in a real window: the menus and a race with
// the keyboard alone, a gamepad that moves through the menus, drives a lap, pauses, and pauses the
// race when it is unplugged, borderless fullscreen toggled both ways and remembered, and races
// the other way round and mirrored, chosen on the track card with the keyboard.
//
// The pad is SDL's virtual joystick, plugged in through the debug console: it enters SDL below its
// joystick layer, as a pad's driver does, so the game sees it through the same events, button
// mapping and focus rules as a pad in a USB port. Fullscreen is asked of the window manager, as on
// a player's desktop, so that test runs one on the test's X server.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <tuple>

#include "comforts_fixture.h"
#include "view_checks.h"

// After the test framework: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

using namespace std::chrono_literals;

namespace e2e {
namespace {

TEST_F(ComfortsTest, KeyboardAloneFromTheMenuIntoARaceAndBack) {
  EXPECT_EQ(answer("focus"), "focus none");  // no ring until a key is used
  ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-act=pick"));
  shot("focus-menu");
  tap("Return");
  // The track choice: Escape goes back to the menu, where the ring is on the same button.
  ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-track=1"));
  shot("focus-tracks");
  tap("Escape");
  EXPECT_TRUE(waitFor("focus", "data-act=pick", 10s));
  tap("Return");
  ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-track=0", 8));
  tap("Return");
  ASSERT_TRUE(waitPhase("count"));
  EXPECT_EQ(answer("focus"), "focus none");  // no card, no ring: the keys drive
  ASSERT_TRUE(waitPhase("race"));
  x_.key("Up", true);
  std::this_thread::sleep_for(1500ms);
  EXPECT_GT(numberField(answer("kart"), "speed"), 1.0) << "the Up key drives while no card is up";
  x_.key("Up", false);
  tap("Escape");
  ASSERT_TRUE(waitPhase("paused"));
  ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-act=menu"));
  shot("focus-pause");
  tap("Return");
  EXPECT_TRUE(waitPhase("menu"));
}

TEST_F(ComfortsTest, PadMovesThroughMenusDrivesALapPausesAndPausesWhenUnplugged) {
  ASSERT_EQ(answer("pad attach"), "pad attached");
  EXPECT_TRUE(waitFor("meta toasts", "Controller connected", 10s));
  ASSERT_TRUE(focusOn([&] { pad("dpdown"); }, "data-act=pick"));
  pad("a");
  ASSERT_TRUE(focusOn([&] { pad("dpdown"); }, "data-track=0", 6));
  pad("a");
  ASSERT_TRUE(waitPhase("count"));
  answer("laps 1");
  answer("skip");
  ASSERT_TRUE(waitPhase("race"));

  // The pad drives the lap as a player would: the trigger keeps a steady speed and
  // the stick aims the kart along the road and back towards its middle. The road's direction
  // under the kart is worked out from how the kart moved: a step along the road and across it
  // (`along`, `lat`) is the step on the ground turned by the road's heading.
  double roadHeading = numberField(answer("kart"), "heading");
  double lastX = NAN, lastZ = NAN, lastAlong = NAN, lastLat = NAN;
  std::string steer = "0";
  bool throttle = false;
  std::string kart;
  // A slow software renderer holds the game's clock back (a frame moves it by 0.05 s at most),
  // so each look at the kart follows a short stretch of race steps with the pad as it is.
  kart = answer("kart");
  const auto end = std::chrono::steady_clock::now() + 300s;
  while (std::chrono::steady_clock::now() < end && !contains(kart, "finished=1")) {
    const double x = numberField(kart, "pos"), z = posZ(kart), along = numberField(kart, "along"),
                 lat = numberField(kart, "lat"), heading = numberField(kart, "heading"),
                 speed = numberField(kart, "speed");
    const double dAlong = along - lastAlong, dLat = lat - lastLat;
    if (std::isfinite(dAlong) && std::hypot(dAlong, dLat) > 0.5) {
      // (dx + i dz) = (tx + i tz)(dAlong + i dLat), with t the road's unit direction.
      const double den = dAlong * dAlong + dLat * dLat, dx = x - lastX, dz = z - lastZ;
      roadHeading = std::atan2((dx * dAlong + dz * dLat) / den, (dz * dAlong - dx * dLat) / den);
    }
    if (!std::isfinite(lastAlong) || std::hypot(dAlong, dLat) > 0.5) {
      lastX = x, lastZ = z, lastAlong = along, lastLat = lat;
    }
    // Aim at the middle of the road 12 m ahead; a higher heading is a turn to the left.
    const double error = std::remainder(roadHeading + std::atan2(lat, 12.0) - heading, 2 * M_PI);
    const std::string next = error > 0.12 ? "-1" : error < -0.12 ? "1" : "0";
    if (next != steer) {
      ASSERT_EQ(answer("pad axis leftx " + next), "ok");
      steer = next;
    }
    const bool want = speed < (throttle ? 18.0 : 14.0);
    if (want != throttle) {
      ASSERT_EQ(answer(std::string("pad axis rt ") + (want ? "1" : "0")), "ok");
      throttle = want;
    }
    game_->send("sim 0.15");
    if (!game_->readLine(20s)) resync();
    kart = answer("kart");
  }
  ASSERT_TRUE(contains(kart, "finished=1")) << "the pad never finished the lap: " << kart;
  EXPECT_TRUE(waitPhase("done"));
  answer("pad axis rt 0");
  answer("pad axis leftx 0");

  // Start pauses a race and resumes it; unplugging the pad mid-race pauses it.
  answer("start 0 trial");
  ASSERT_TRUE(waitPhase("count"));
  answer("skip");
  ASSERT_TRUE(waitPhase("race"));
  pad("start");
  ASSERT_TRUE(waitPhase("paused"));
  shot("pad-pause");
  pad("start");
  ASSERT_TRUE(waitPhase("race"));
  ASSERT_EQ(answer("pad press rt"), "ok");
  ASSERT_EQ(answer("pad detach"), "pad detached");
  EXPECT_TRUE(waitFor("meta toasts", "Controller disconnected", 10s));
  EXPECT_TRUE(waitPhase("paused"));
  // The unplugged pad holds nothing: resumed, the kart does not drive by itself.
  tap("Escape");
  ASSERT_TRUE(waitPhase("race"));
  answer("sim 1");
  EXPECT_LT(numberField(answer("kart"), "speed"), 1.0);
}

// A small window manager on the test's X server, started before the game and stopped after it:
// it carries out the window's request for borderless fullscreen as a player's desktop does.
class WindowManager {
 public:
  WindowManager() = default;
  ~WindowManager() { stop(); }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Starts it and waits until it has announced itself on the root window.
  bool start(std::chrono::milliseconds timeout) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    // The X server of a test has only its built-in font.
    char* argv[] = {const_cast<char*>("evilwm"), const_cast<char*>("--fn"), const_cast<char*>("fixed"), nullptr};
    const bool spawned = posix_spawnp(&pid_, "evilwm", &quiet, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    if (!spawned) return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    bool ready = false;
    for (const auto end = std::chrono::steady_clock::now() + timeout;
         !ready && std::chrono::steady_clock::now() < end && running();) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
      ready = count == 1;
      if (data) XFree(data);
      if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(d);
    return ready;
  }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  bool running() { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
  pid_t pid_ = -1;
};

class FullscreenTest : public ComfortsTest {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (scripts/test starts one)";
    if (withWindowManager()) {
      ASSERT_TRUE(wm_.start(10s)) << "needs the evilwm window manager (scripts/setup)";
    }
    ComfortsTest::SetUp();
  }
  virtual bool withWindowManager() const { return true; }
  void TearDown() override {
    game_.reset();
    wm_.stop();
  }

  // Waits until the window has the wanted size (the manager answers after a round trip).
  Geometry waitSize(int width, int height) {
    Geometry g = x_.geometry(window_);
    for (int i = 0; i < 100 && (g.width != width || g.height != height); ++i) {
      std::this_thread::sleep_for(100ms);
      g = x_.geometry(window_);
    }
    return g;
  }

  // The rows of the main button ("Race", a solid yellow gradient): the longest run of rows that
  // are yellow 150 pixels left and right of the middle, clear of the title, its text and the 3D
  // view. The card
  // follows the window's size when the button sits at the bottom, centred, in either mode.
  std::pair<int, int> goButtonRows(const Geometry& g) {
    std::pair<int, int> best{-1, -1}, run{-1, -1};
    for (int y = 0; y < g.height; ++y) {
      auto yellow = [&](int x) {
        const Rgb c = x_.pixel(window_, x, y);
        return c.r > 240 && c.g > 165 && c.g < 240 && c.b < 145;
      };
      // Fourteen columns on either side of the label, 15 pixels apart: a falling snowflake covers
      // one of them, so a row counts as the button's when most of them are yellow.
      int yellowColumns = 0;
      for (int dx = 60; dx <= 150; dx += 15) yellowColumns += yellow(g.width / 2 - dx) + yellow(g.width / 2 + dx);
      if (yellowColumns >= 10) {
        run = {run.first < 0 ? y : run.first, y};
        if (run.second - run.first > best.second - best.first) best = run;
      } else {
        run = {-1, -1};
      }
    }
    return best;
  }

  // The tallest of a few readings a little apart: confetti and fireworks of the season drift
  // across the button, and each reading may lose the rows that one of them covers.
  std::pair<int, int> clearButtonRows(const Geometry& g) {
    std::pair<int, int> best = goButtonRows(g);
    for (int i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(150ms);
      const auto rows = goButtonRows(g);
      if (rows.second - rows.first > best.second - best.first) best = rows;
    }
    return best;
  }

  // The first and last yellow column of the main button in one of its rows.
  std::pair<int, int> buttonColumns(const Geometry& g, int row) {
    std::pair<int, int> span{-1, -1};
    for (int x = 0; x < g.width; x += 2) {
      const Rgb c = x_.pixel(window_, x, row);
      if (c.r > 240 && c.g > 165 && c.g < 240 && c.b < 145) span = {span.first < 0 ? x : span.first, x};
    }
    return span;
  }

  WindowManager wm_;
};

TEST_F(FullscreenTest, TogglesBothWaysKeepsTheCardAndIsRemembered) {
  const Geometry windowed = x_.geometry(window_);
  auto [windowTop, windowBottom] = goButtonRows(windowed);
  for (int i = 0; i < 60 && windowTop < 0; ++i) {  // the splash fades out over a few slow frames
    std::this_thread::sleep_for(500ms);
    std::tie(windowTop, windowBottom) = goButtonRows(windowed);
  }
  std::tie(windowTop, windowBottom) = clearButtonRows(windowed);
  shot("windowed-menu");
  ASSERT_GT(windowTop, windowed.height / 2) << "the main button shows in the lower half of the window";
  ASSERT_GT(windowBottom - windowTop, 40) << "the main button is 62 pixels high";
  ASSERT_EQ(answer("fullscreen"), "fullscreen off");

  tap("F11");
  EXPECT_TRUE(waitFor("fullscreen", "fullscreen on", 10s));
  const Geometry full = waitSize(1280, 1024);  // the test server's screen
  EXPECT_EQ(full.width, 1280);
  EXPECT_EQ(full.height, 1024);
  EXPECT_EQ(full.x, 0);
  EXPECT_EQ(full.y, 0);
  EXPECT_EQ(phase(), "menu");
  ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-act=pick"));  // the same card, its buttons in reach
  std::this_thread::sleep_for(500ms);
  const auto [fullTop, fullBottom] = clearButtonRows(full);
  EXPECT_GT(fullTop, windowBottom) << "the card sits at the bottom of the larger window";
  EXPECT_LT(fullBottom, full.height);
  // The button's rounded corners and a snowflake may cost a row or two; a stretched picture would
  // add a quarter.
  EXPECT_NEAR(fullBottom - fullTop, windowBottom - windowTop, 10) << "the button keeps its size";
  shot("fullscreen-menu");

  // Alt+Enter goes back without pressing the focused button.
  x_.key("Alt_L", true);
  tap("Return");
  x_.key("Alt_L", false);
  EXPECT_TRUE(waitFor("fullscreen", "fullscreen off", 10s));
  const Geometry back = waitSize(windowed.width, windowed.height);
  EXPECT_EQ(back.width, windowed.width);
  EXPECT_EQ(back.height, windowed.height);
  EXPECT_EQ(phase(), "menu");
  EXPECT_TRUE(contains(answer("focus"), "data-act=pick")) << "Alt+Enter pressed the focused button";

  // Fullscreen again, then a new start opens fullscreen.
  tap("F11");
  ASSERT_TRUE(waitFor("fullscreen", "fullscreen on", 10s));
  std::this_thread::sleep_for(1000ms);  // the choice is written off the interface thread
  game_.reset();
  game_ = std::make_unique<GameProcess>(SKIDLARK_EXE, home_.path());
  window_ = x_.waitForWindow("skidlark", 60s);
  ASSERT_NE(window_, 0u);
  ASSERT_TRUE(resync());
  EXPECT_TRUE(waitFor("fullscreen", "fullscreen on", 60s));
  const Geometry reopened = waitSize(full.width, full.height);
  EXPECT_EQ(reopened.width, full.width);
  EXPECT_EQ(reopened.height, full.height);
}

// No window manager at all, as on a bare X server: nobody carries out a fullscreen request, and
// the window keeps its size whatever SDL believes.
class NoWindowManagerTest : public FullscreenTest {
 protected:
  void SetUp() override {
    // A fullscreen choice stored by an earlier run, on a desktop that could grant it.
    std::filesystem::create_directories(storeFile(home_.path()).parent_path());
    const std::string put =
        "sqlite3 '" + storeFile(home_.path()).string() +
        "' \"CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"
        " WITHOUT ROWID; INSERT OR REPLACE INTO kv VALUES ('skidlark.window', '{\\\"fullscreen\\\":true}');\"";
    ASSERT_EQ(std::system(put.c_str()), 0) << "needs the sqlite3 shell (scripts/setup)";
    FullscreenTest::SetUp();
  }
  bool withWindowManager() const override { return false; }

  std::string storedChoice() {
    const std::string get = "sqlite3 '" + storeFile(home_.path()).string() +
                            "' \"SELECT value FROM kv WHERE key = 'skidlark.window'\" 2>/dev/null";
    std::string out;
    if (FILE* f = popen(get.c_str(), "r")) {
      char buf[256];
      while (std::fgets(buf, sizeof buf, f)) out += buf;
      pclose(f);
    }
    return out;
  }
};

TEST_F(NoWindowManagerTest, AFullscreenNobodyGrantsKeepsTheLayoutAndIsNotRemembered) {
  // The stored choice is asked for at start, refused, taken back and dropped.
  EXPECT_TRUE(waitFor("fullscreen", "fullscreen off", 30s));
  const Geometry windowed = x_.geometry(window_);
  auto [top, bottom] = goButtonRows(windowed);
  for (int i = 0; i < 60 && top < 0; ++i) {  // the splash fades out over a few slow frames
    std::this_thread::sleep_for(500ms);
    std::tie(top, bottom) = goButtonRows(windowed);
  }
  std::tie(top, bottom) = clearButtonRows(windowed);
  ASSERT_GT(bottom - top, 40) << "the main button shows";
  EXPECT_TRUE(waitFor("fullscreen", "fullscreen off", 10s));
  EXPECT_FALSE(contains(storedChoice(), "true")) << "a refused choice is dropped: " << storedChoice();
  const int row = (top + bottom) / 2;
  const auto [left, right] = buttonColumns(windowed, row);
  EXPECT_NEAR(left + right, windowed.width, 8) << "the button is centred in the window";

  // F11: SDL takes the window for fullscreen, the window stays as it is, and so does the card.
  tap("F11");
  EXPECT_EQ(answer("fullscreen"), "fullscreen on") << "asked for, not yet given up";
  std::this_thread::sleep_for(500ms);
  const Geometry asked = x_.geometry(window_);
  EXPECT_EQ(asked.width, windowed.width);
  EXPECT_EQ(asked.height, windowed.height);
  const auto [askedLeft, askedRight] = buttonColumns(asked, row);
  EXPECT_NEAR(askedLeft, left, 6) << "the card is laid out for the window's own size";
  EXPECT_NEAR(askedRight, right, 6);
  shot("refused-fullscreen-menu");

  // Nobody grants it: taken back, not remembered, and F11 can ask again.
  EXPECT_TRUE(waitFor("fullscreen", "fullscreen off", 20s));
  std::this_thread::sleep_for(1000ms);  // a choice would be written off the interface thread
  EXPECT_FALSE(contains(storedChoice(), "true")) << storedChoice();
  const auto [backLeft, backRight] = buttonColumns(x_.geometry(window_), row);
  EXPECT_NEAR(backLeft, left, 6);
  EXPECT_NEAR(backRight, right, 6);
  EXPECT_EQ(phase(), "menu");
}

// The way-round switch with the keyboard alone: a reverse race, then a mirror race, each chosen
// on the track card and started from it.
TEST_F(ComfortsTest, KeyboardAloneRacesReverseAndThenMirror) {
  for (const char* way : {"reverse", "mirror"}) {
    ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-act=pick"));
    tap("Return");
    ASSERT_TRUE(focusOn([&] { tap("Tab"); }, std::string("data-variant=") + way));
    tap("Return");
    // The card is drawn again with the choice marked; the ring stays on it.
    EXPECT_TRUE(waitFor("focus", std::string("data-variant=") + way, 10s));
    shot(std::string("ways-") + way);
    ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-track=1"));
    tap("Return");
    ASSERT_TRUE(waitPhase("count"));
    const std::string game = answer("game");
    EXPECT_TRUE(contains(game, "track=Sunset Speedway")) << game;
    EXPECT_TRUE(contains(game, std::string("way=") + way)) << game;
    answer("skip");
    ASSERT_TRUE(waitPhase("race"));
    x_.key("Up", true);
    std::this_thread::sleep_for(1500ms);
    EXPECT_GT(numberField(answer("kart"), "speed"), 1.0) << "driving " << way;
    x_.key("Up", false);
    tap("Escape");
    ASSERT_TRUE(waitPhase("paused"));
    ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-act=menu"));
    tap("Return");
    ASSERT_TRUE(waitPhase("menu"));
  }
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// The stick steers in proportion through its dead zone, a trigger drives in proportion, and
// the window losing the keyboard focus pauses a race.
TEST_F(ComfortsTest, StickSteersInProportionAndLosingTheFocusPauses) {
  ASSERT_EQ(answer("pad attach xbox"), "pad attached");
  ASSERT_TRUE(waitFor("start 0 trial", "starting track 0", 30s));
  ASSERT_TRUE(waitPhase("count"));
  answer("skip");
  ASSERT_TRUE(waitPhase("race"));
  const double half = 0.35 / 0.85;  // half a stick past the 15 % dead zone, stretched
  const std::pair<const char*, double> stick[] = {{"0", 0.0}, {"0.1", 0.0}, {"0.5", half}, {"1", 1.0}, {"-0.5", -half}};
  for (const auto& [x, steer] : stick) {
    ASSERT_EQ(answer(std::string("pad axis leftx ") + x), "ok");
    std::this_thread::sleep_for(300ms);  // the axis event arrives with the next frame
    EXPECT_NEAR(numberField(answer("input"), "steer"), steer, 0.01) << "stick at " << x;
  }
  // Resting a little off-centre on both axes steers nothing.
  answer("pad axis leftx 0.1");
  answer("pad axis lefty -0.1");
  ASSERT_EQ(answer("pad axis rt 0.525"), "ok");
  std::this_thread::sleep_for(300ms);
  const std::string input = answer("input");
  EXPECT_NEAR(numberField(input, "steer"), 0.0, 1e-6) << input;
  EXPECT_NEAR(numberField(input, "throttle"), 0.5, 0.01) << input;
  answer("pad axis rt 0");

  // The window has the focus (there is no window manager to give it), then loses it.
  x_.focus(window_);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(phase(), "race") << "gaining the focus changes nothing";
  x_.focus(0);
  EXPECT_TRUE(waitPhase("paused", 10s));
  x_.focus(window_);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(phase(), "paused") << "the race waits for the player";
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// A setting's number in the `settings` answer ("master":90 gives 90).
double settingValue(const std::string& settings, const std::string& name) {
  const auto at = settings.find("\"" + name + "\":");
  return at == std::string::npos ? std::nan("") : std::strtod(settings.c_str() + at + name.size() + 3, nullptr);
}

// The options screen with the keyboard alone, then with a controller alone: reached from the
// main menu's footer, a stepper pressed and applied at once, Escape or B back to the menu; a key
// rebound there drives the next race, and the settings hold in a new start.
TEST_F(ComfortsTest, OptionsWithTheKeyboardAloneThenAControllerAloneAndARebindingUsedInARace) {
  ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-act=options"));
  tap("Return");
  shot("options-default");
  ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-tab=sound", 4)) << "the options card is up";
  ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-opt=master data-arg=-"));
  shot("options-focus-slider");
  tap("Return");
  tap("Return");
  EXPECT_EQ(settingValue(answer("settings"), "master"), 80.0) << "two presses take 20 % off at once";
  shot("options-changed");
  tap("Escape");
  EXPECT_TRUE(waitFor("focus", "data-act=options", 10s)) << "Escape goes back to the menu";

  // A controller alone, from the link the ring came back to: A to open, a tab and a switch, B back.
  ASSERT_EQ(answer("pad attach playstation"), "pad attached");
  std::this_thread::sleep_for(1000ms);  // the pad is plugged in with the next frames
  ASSERT_TRUE(contains(answer("focus"), "data-act=options"));
  pad("a");
  ASSERT_TRUE(focusOn([&] { pad("dpup"); }, "data-tab", 20));
  ASSERT_TRUE(focusOn([&] { pad("dpright"); }, "data-tab=play", 6));
  pad("a");
  pad("dpright");  // the switches stand under the right-hand tabs
  ASSERT_TRUE(focusOn([&] { pad("dpdown"); }, "data-opt=autoaccel", 6));
  pad("a");
  EXPECT_TRUE(contains(answer("settings"), "\"autoAccelerate\":true"));
  pad("a");
  EXPECT_TRUE(contains(answer("settings"), "\"autoAccelerate\":false"));
  pad("b");
  EXPECT_TRUE(waitFor("focus", "data-act=options", 10s)) << "B goes back to the menu";

  // Accelerate moved to the key left of O; Escape during the capture cancels it first.
  tap("Return");
  ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-tab=controls"));
  tap("Return");
  ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-bind=keyboard data-arg=accelerate"));
  tap("Return");
  tap("Escape");
  EXPECT_TRUE(contains(answer("focus"), "data-bind=keyboard")) << "Escape cancels the capture, not the card";
  tap("Return");
  tap("i");
  EXPECT_TRUE(contains(answer("settings"), "\"accelerate\":[\"i\",\"w\"]")) << answer("settings");
  shot("options-controls");
  tap("Escape");
  ASSERT_TRUE(waitFor("focus", "data-act=options", 10s));
  ASSERT_TRUE(waitFor("start 0 trial", "starting track 0", 30s));
  answer("skip");
  ASSERT_TRUE(waitPhase("race"));
  x_.key("i", true);
  std::this_thread::sleep_for(1500ms);
  EXPECT_GT(numberField(answer("kart"), "speed"), 1.0) << "the new key drives";
  x_.key("i", false);
  answer("menu");

  // A new start keeps what was set.
  std::this_thread::sleep_for(1000ms);  // written off the interface thread
  game_.reset();
  game_ = std::make_unique<GameProcess>(SKIDLARK_EXE, home_.path());
  window_ = x_.waitForWindow("skidlark", 60s);
  ASSERT_NE(window_, 0u);
  ASSERT_TRUE(resync());
  const std::string kept = answer("settings");
  EXPECT_EQ(settingValue(kept, "master"), 80.0) << kept;
  EXPECT_TRUE(contains(kept, "\"accelerate\":[\"i\",\"w\"]")) << kept;
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// The help card names the controls of the device used last, and switches while it is up. (The
// button colours are checked headless; here the card is shown for each device to look at.)
TEST_F(ComfortsTest, HelpCardFollowsTheDeviceInTheHand) {
  ASSERT_TRUE(focusOn([&] { tap("Tab"); }, "data-act=how"));
  tap("Return");
  EXPECT_NE(answer("meta where Drive: arrows or WASD."), "none");
  shot("help-keyboard");
  const std::pair<const char*, const char*> families[] = {
      {"xbox", "Drive: A or RT to accelerate, B or LT to brake, the left stick or the D-pad to steer."},
      {"playstation", "Drive: ✕ or R2 to accelerate, ○ or L2 to brake, the left stick or the D-pad to steer."}};
  for (const auto& [family, drive] : families) {
    ASSERT_EQ(answer(std::string("pad attach ") + family), "pad attached");
    std::this_thread::sleep_for(1000ms);
    pad("dpdown");  // picked up: the card now names this pad's buttons
    EXPECT_NE(answer(std::string("meta where ") + drive), "none") << family;
    shot(std::string("help-") + family);
    ASSERT_EQ(answer("pad detach"), "pad detached");
    std::this_thread::sleep_for(500ms);
  }
  tap("Shift_L");  // the keyboard again
  EXPECT_TRUE(waitFor("meta where Drive: arrows or WASD.", " ", 10s)) << "back to the keys";
}

}  // namespace
}  // namespace e2e
