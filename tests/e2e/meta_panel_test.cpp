// The meta panel as a player uses it, in the real window against the reference game server on a
// loopback port: the daily gift opening by itself on a fresh install, claiming it, the season
// track, buying a kart paint and seeing the kart change colour, a boost trail colouring the flame,
// the race waiting under the open panel, taking a key, copying it and adopting it on a second install, and sharing a
// win.
#include <gtest/gtest.h>
// After the test headers: Xlib's None and Bool macros would clash with names inside them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

#include "game_server_fixture.h"
#include "view_checks.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// The text another program gets when it pastes: asks the clipboard's owner for UTF-8 text.
std::string readClipboard() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return {};
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False), utf8 = XInternAtom(d, "UTF8_STRING", False),
             prop = XInternAtom(d, "SKIDLARK_PASTE", False);
  XConvertSelection(d, clipboard, utf8, prop, w, CurrentTime);
  XFlush(d);
  std::string out;
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < end) {
    XEvent ev;
    if (XCheckTypedWindowEvent(d, w, SelectionNotify, &ev)) {
      if (ev.xselection.property != None) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, w, prop, 0, 1 << 16, False, AnyPropertyType, &type, &format, &count, &after, &data);
        if (data) out.assign(reinterpret_cast<char*>(data), count);
        if (data) XFree(data);
      }
      break;
    }
    std::this_thread::sleep_for(20ms);
  }
  XDestroyWindow(d, w);
  XCloseDisplay(d);
  return out;
}

bool panelNavy(const Rgb& c) { return c.r < 45 && c.g < 55 && c.b > 40 && c.b < 90 && c.b > c.r + 15; }
bool brightGold(const Rgb& c) { return c.r > 220 && c.g > 150 && c.g < 240 && c.b < 150; }

// A game on its own data folder, pointed at the test server, with the system's "open" service
// replaced by a script that writes down the address it is given.
class MetaPanelE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (scripts/test starts one)";
    ASSERT_TRUE(x_.connected());
    server_ = std::make_unique<testsupport::GameServerProcess>();
    ASSERT_TRUE(server_->running()) << server_->failure();
    // SDL opens addresses with xdg-open from PATH: ours records them.
    const auto bin = tools_.path() / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened().string() << "'\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);
  }

  std::filesystem::path opened() const { return tools_.path() / "opened.txt"; }

  std::unique_ptr<GameProcess> launch(const std::filesystem::path& home, unsigned long& window) {
    auto game = std::make_unique<GameProcess>(SKIDLARK_EXE, home,
                                              std::vector<std::string>{"SKIDLARK_GAME_SERVER=" + server_->baseUrl()});
    window = x_.waitForWindow("skidlark", 60s);
    return game;
  }

  // Starts a game with the debug console and waits until the boot has shown the menu and lifted
  // the splash: the phase reads "menu" from the very start, but the player's kart is there only
  // once the boot is through.
  std::unique_ptr<GameProcess> launchDebug(const std::filesystem::path& home, unsigned long& window) {
    EXPECT_TRUE(writeDebugStore(home));
    auto game = launch(home, window);
    EXPECT_TRUE(waitForAnswer(
        *game, "kart", [](const std::string& a) { return a.rfind("name=", 0) == 0; }, 150s));
    EXPECT_TRUE(contains(*game->command("game"), "phase=menu"));
    return game;
  }

  // Clicks the element showing `text`, where the game says it is.
  bool clickText(GameProcess& game, unsigned long window, const std::string& text) {
    std::string last;
    int x = 0, y = 0;
    const bool found = waitForAnswer(
        game, "meta where " + text,
        [&](const std::string& a) {
          std::istringstream in(a);
          return static_cast<bool>(in >> x >> y);
        },
        10s, &last);
    if (!found) {
      ADD_FAILURE() << "no element shows \"" << text << "\": " << last;
      return false;
    }
    x_.click(window, x, y);
    return true;
  }

  // Clicks the layer's button with this action and argument, where the game says it is; a button
  // below the window's edge is first brought up with the mouse wheel, as a player scrolls to it.
  bool clickButton(GameProcess& game, unsigned long window, const std::string& actionAndArg) {
    const Geometry g = x_.geometry(window);
    std::string at;
    for (int turn = 0; turn < 20; ++turn) {
      int x = 0, y = 0;
      at = *game.command("meta button " + actionAndArg);
      if (!(std::istringstream(at) >> x >> y)) break;
      if (y < g.height - 16) {
        x_.click(window, x, y);
        return true;
      }
      x_.wheel(window, g.width / 2, g.height / 2, 3);
      std::this_thread::sleep_for(300ms);
    }
    ADD_FAILURE() << "no button " << actionAndArg << " to click: " << at;
    return false;
  }

  bool waitAnswer(GameProcess& game, const std::string& line, const std::string& part,
                  std::chrono::milliseconds timeout = 15s) {
    std::string last;
    const bool ok = waitForAnswer(
        game, line, [&](const std::string& a) { return contains(a, part); }, timeout, &last);
    if (!ok) ADD_FAILURE() << "waiting for " << part << " from " << line << ", last: " << last;
    return ok;
  }

  // Waits until the pixel at (x, y) passes `test`: under software rendering a new view can take
  // a few frames of a second each to show.
  bool waitPixel(unsigned long window, int x, int y, bool (*test)(const Rgb&), Rgb& last,
                 std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
      last = x_.pixel(window, x, y);
      if (test(last)) return true;
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  // How red the player's kart looks: the red standing above green and blue, summed over the middle
  // of the 3D view, with the camera pinned near the kart and the interface switched off so that the
  // menu card does not stand in front of it.
  // Pixels of the player's kart that `test` picks, seen from close by with the interface off.
  int kartPixels(GameProcess& game, unsigned long window, const std::function<bool(const Rgb&)>& test) {
    const std::string kart = *game.command("kart");
    const double x = numberField(kart, "pos"),
                 z = std::strtod(kart.c_str() + kart.find(',', kart.find("pos=")) + 1, nullptr);
    std::ostringstream view;
    view << "view 0 " << x + 3 << " 1.8 " << z + 3 << " " << x << " 0.5 " << z;
    EXPECT_EQ(*game.command(view.str()), "ok");
    EXPECT_EQ(*game.command("ui off"), "ok");
    std::this_thread::sleep_for(1500ms);  // a frame or two under software rendering
    const Geometry g = x_.geometry(window);
    int n = 0;
    for (int py = g.height / 2 - 120; py < g.height / 2 + 120; py += 4)
      for (int px = g.width / 2 - 180; px < g.width / 2 + 180; px += 4) n += test(x_.pixel(window, px, py));
    EXPECT_EQ(*game.command("ui on"), "ok");
    EXPECT_EQ(*game.command("view off"), "ok");
    return n;
  }

  // Pixels of the 3D view around the player's kart that `test` picks, with the interface off so
  // that only the race shows; the race is paused, so the picture holds still while it is read.
  int countAroundKart(GameProcess& game, unsigned long window, bool (*test)(const Rgb&)) {
    EXPECT_EQ(*game.command("ui off"), "ok");
    std::this_thread::sleep_for(1500ms);  // a frame or two under software rendering
    const Geometry g = x_.geometry(window);
    int n = 0;
    for (int py = g.height / 3; py < g.height - 20; py += 3)
      for (int px = g.width / 2 - 220; px < g.width / 2 + 220; px += 3) n += test(x_.pixel(window, px, py));
    EXPECT_EQ(*game.command("ui on"), "ok");
    return n;
  }

  void shot(unsigned long window, const std::string& name) {
    if (const char* dir = std::getenv("SKIDLARK_E2E_SHOTS")) x_.savePpm(window, std::string(dir) + "/" + name + ".ppm");
  }

  X11Probe x_;
  TempDir tools_{"meta-tools"};
  std::unique_ptr<testsupport::GameServerProcess> server_;
};

// A fresh install has no debug console (and debug mode would keep the gift from opening), so the
// test watches the window as a player does: the menu's gold "Race" button comes up, and a moment
// later the daily view's navy box opens over it and the backdrop dims the button.
TEST_F(MetaPanelE2E, DailyGiftOpensByItselfOnAFreshInstall) {
  TempDir home("meta-fresh");
  unsigned long window = 0;
  auto game = launch(home.path(), window);
  ASSERT_NE(window, 0u);
  const Geometry g = x_.geometry(window);
  // Left of the label on the menu's "Race" button, and inside the centred daily box's left
  // padding (the box is 460 wide), halfway down the window.
  const int raceX = g.width / 2 - 150, raceY = g.height - 155;
  const int boxX = g.width / 2 - 220, boxY = g.height / 2;
  Rgb last;
  ASSERT_TRUE(waitPixel(window, raceX, raceY, brightGold, last, 150s)) << "the menu never showed: " << last;
  const auto menuShown = std::chrono::steady_clock::now();
  EXPECT_FALSE(panelNavy(x_.pixel(window, boxX, boxY))) << "the menu shows first, without the panel";
  const bool opened = waitPixel(window, boxX, boxY, panelNavy, last, 15s);
  const double after = std::chrono::duration<double>(std::chrono::steady_clock::now() - menuShown).count();
  shot(window, "meta-daily-auto");
  ASSERT_TRUE(opened) << "the daily view did not open; pixel " << last;
  // 1.9 s after the game shows the menu; the splash's fade and the first slow frames of software
  // rendering under the sanitizers take part of that before the menu is seen here.
  EXPECT_GT(after, 0.3) << "it waits a moment after the menu, it does not open with it";
  std::cout << "the daily view opened " << after << " s after the menu was seen\n";
  EXPECT_FALSE(brightGold(x_.pixel(window, raceX, raceY))) << "the backdrop dims the menu under the panel";

  // Escape closes it and the menu is bright again.
  x_.tapKey("Escape");
  EXPECT_TRUE(waitPixel(window, raceX, raceY, brightGold, last, 15s)) << "the menu after closing: " << last;
  x_.requestClose(window);
  EXPECT_TRUE(game->waitExit(20s).has_value());
}

// The debug console pins the day to one inside winter and lends the 270 gems a player would take
// weeks to earn; every button is clicked through X where the panel says it is drawn.
TEST_F(MetaPanelE2E, ClaimSeasonBuyAndPauseAsAPlayerDoes) {
  TempDir home("meta-play");
  unsigned long window = 0;
  auto game = launchDebug(home.path(), window);
  ASSERT_NE(window, 0u);
  ASSERT_EQ(*game->command("meta now 2027-01-20"), "ok");
  ASSERT_EQ(*game->command("menu"), "menu");

  // The daily gift: open, claim, see the gems on the counter.
  ASSERT_TRUE(clickText(*game, window, "Daily gift"));
  ASSERT_TRUE(waitAnswer(*game, "meta view", "open daily"));
  shot(window, "meta-daily");
  ASSERT_TRUE(clickText(*game, window, "Claim today's gift"));
  ASSERT_TRUE(waitAnswer(*game, "meta state", "\"gems\":10"));
  ASSERT_TRUE(waitAnswer(*game, "meta where Claimed today. Come back tomorrow!", " "));
  EXPECT_TRUE(contains(*game->command("meta toasts"), "+10 gems"));
  EXPECT_TRUE(contains(*game->command("kart"), "id=kart-oobi")) << "the click stayed on the panel, off the kart choice";
  shot(window, "meta-daily-claimed");

  // Closing redraws the menu: its gem counter shows the new balance, on the row of "Shop".
  x_.tapKey("Escape");
  ASSERT_TRUE(waitAnswer(*game, "meta view", "hidden"));
  int shopX = 0, shopY = 0, gemsX = 0, gemsY = 0;
  ASSERT_TRUE(std::istringstream(*game->command("meta where Shop")) >> shopX >> shopY);
  ASSERT_TRUE(std::istringstream(*game->command("meta where 10")) >> gemsX >> gemsY) << "no counter shows 10";
  EXPECT_NEAR(gemsY, shopY, 4);
  EXPECT_GT(gemsX, shopX);

  // The season: five points from the gift, five more from play reach the first tier; its badge
  // counts one reward, and "Claim" takes it.
  ASSERT_EQ(*game->command("meta points 5"), "ok");
  ASSERT_EQ(*game->command("menu"), "menu");
  ASSERT_TRUE(waitAnswer(*game, "meta where 1", " "));
  ASSERT_TRUE(clickText(*game, window, "Winter"));
  ASSERT_TRUE(waitAnswer(*game, "meta view", "open season"));
  shot(window, "meta-season");
  ASSERT_TRUE(clickText(*game, window, "Claim"));
  ASSERT_TRUE(waitAnswer(*game, "meta state", "\"gems\":30"));
  EXPECT_TRUE(contains(*game->command("meta toasts"), "+20 gems"));

  // The shop: a 300-gem kart paint repaints the kart in the 3D view.
  ASSERT_EQ(*game->command("meta give 270"), "ok");
  x_.tapKey("Escape");
  ASSERT_TRUE(waitAnswer(*game, "meta view", "hidden"));
  // What the swatch shows: Aurora's base #3ad1b0 (its gradient runs to a dark #0e2a3a). The body
  // lit in the 3D view is lighter or darker than the flat swatch, never another colour.
  const auto swatchLike = [base = hueOf(hexColour("#3ad1b0"))](const Rgb& c) { return isHue(c, base, 18); };
  const int swatchBefore = kartPixels(*game, window, swatchLike);
  ASSERT_TRUE(clickText(*game, window, "Shop"));
  ASSERT_TRUE(waitAnswer(*game, "meta view", "open shop looks"));
  shot(window, "meta-shop-looks");
  ASSERT_TRUE(clickButton(*game, window, "buy aurora-kart"));
  ASSERT_TRUE(waitAnswer(*game, "meta state", "\"gems\":0"));
  EXPECT_TRUE(contains(*game->command("meta state"), "\"eq\":{\"kart\":\"aurora-kart\"}"));
  EXPECT_TRUE(contains(*game->command("meta toasts"), "Aurora kart paint is yours!"));
  ASSERT_TRUE(waitAnswer(*game, "meta where Using", " ")) << "the bought paint is on at once";
  shot(window, "meta-shop-bought");
  x_.tapKey("Escape");
  ASSERT_TRUE(waitAnswer(*game, "meta view", "hidden"));
  // The bodywork shows the look's colours where it showed Blaze's own red.
  const int swatchAfter = kartPixels(*game, window, swatchLike);
  EXPECT_GT(swatchAfter, swatchBefore + 150)
      << "pixels of the swatch's colour on the kart before " << swatchBefore << ", after " << swatchAfter;
  shot(window, "meta-kart-painted");

  // The race waits while the panel is open, and closing it leaves the pause to the player.
  ASSERT_TRUE(waitAnswer(*game, "start 0", "starting track 0", 60s));
  ASSERT_TRUE(waitAnswer(*game, "game", "phase=count", 60s));
  ASSERT_EQ(*game->command("meta open season"), "ok");
  ASSERT_TRUE(waitAnswer(*game, "game", "phase=paused"));
  x_.tapKey("Escape");
  ASSERT_TRUE(waitAnswer(*game, "meta view", "hidden"));
  EXPECT_TRUE(contains(*game->command("game"), "phase=paused")) << "closing the panel does not resume by itself";
  x_.requestClose(window);
  EXPECT_TRUE(game->waitExit(20s).has_value());
}

// The default flame is orange; Aurora's boost trail gives it the swatch's colour, teal #3ad1b0.
// The race is paused in the middle of a nitro boost, so the flame stays lit while the look changes.
bool teal(const Rgb& c) { return c.g > 150 && c.g > c.r + 40 && c.b > c.r + 20; }

TEST_F(MetaPanelE2E, BoostTrailLookColoursTheFlame) {
  TempDir home("meta-trail");
  unsigned long window = 0;
  auto game = launchDebug(home.path(), window);
  ASSERT_NE(window, 0u);
  ASSERT_EQ(*game->command("meta give 300"), "ok");
  ASSERT_TRUE(waitAnswer(*game, "start 0", "starting track 0", 60s));
  ASSERT_TRUE(waitAnswer(*game, "game", "phase=count", 60s));
  game->command("skip");
  ASSERT_TRUE(waitAnswer(*game, "game", "phase=race", 30s));
  game->command("give nitro");
  game->command("item");
  // The flame shows from the first frame the boost has run; pausing before it would hold the
  // picture without it.
  const auto boostStart = std::chrono::steady_clock::now();
  while (numberField(*game->command("kart"), "boostT") > 1.3 && std::chrono::steady_clock::now() - boostStart < 5s)
    std::this_thread::sleep_for(20ms);
  ASSERT_EQ(*game->command("pause"), "phase=paused");
  const std::string kart = *game->command("kart");
  ASSERT_GT(numberField(kart, "boostT"), 0.0) << "the nitro's boost still runs while the race is paused";
  // The camera pinned behind the kart and above it, looking at the flame, so that no rival on the
  // grid stands in front of it.
  const double x = numberField(kart, "pos"),
               z = std::strtod(kart.c_str() + kart.find(',', kart.find("pos=")) + 1, nullptr);
  const double heading = numberField(kart, "heading");
  const double fx = std::sin(heading), fz = std::cos(heading);
  std::ostringstream view;
  view << "view 0 " << x - 4.5 * fx << " 2.2 " << z - 4.5 * fz << " " << x - 1.6 * fx << " 0.7 " << z - 1.6 * fz;
  ASSERT_EQ(*game->command(view.str()), "ok");
  const int before = countAroundKart(*game, window, teal);

  ASSERT_EQ(*game->command("meta open shop"), "ok");
  ASSERT_TRUE(waitAnswer(*game, "meta view", "open shop looks"));
  ASSERT_TRUE(clickButton(*game, window, "buy aurora-trail"));
  ASSERT_TRUE(waitAnswer(*game, "meta state", "\"trail\":\"aurora-trail\""));
  x_.tapKey("Escape");
  ASSERT_TRUE(waitAnswer(*game, "meta view", "hidden"));
  const int after = countAroundKart(*game, window, teal);
  EXPECT_EQ(*game->command("ui off"), "ok");
  std::this_thread::sleep_for(1500ms);
  shot(window, "meta-trail-boost");
  EXPECT_EQ(*game->command("ui on"), "ok");
  EXPECT_EQ(*game->command("view off"), "ok");
  // The race is paused and the camera pinned: the flame's colour is all that changes. The flame
  // keeps the random flicker of the frame it was paused on, and at its narrowest much of it hides
  // in the bodywork.
  EXPECT_GT(after, before + 15) << "teal pixels near the kart before " << before << ", after " << after;
  x_.requestClose(window);
  EXPECT_TRUE(game->waitExit(20s).has_value());
}

// Two installs as two devices against the game server: a key taken on the first carries its gems
// to the second, adopted by typing the printed code by hand; between them, a won race is shared.
TEST_F(MetaPanelE2E, KeyCarriesProgressToASecondInstallAndAWinIsShared) {
  TempDir first("meta-key-a"), second("meta-key-b");
  unsigned long window = 0;
  auto game = launchDebug(first.path(), window);
  ASSERT_NE(window, 0u);
  ASSERT_EQ(*game->command("meta give 123"), "ok");
  ASSERT_TRUE(clickText(*game, window, "Shop"));
  ASSERT_TRUE(clickText(*game, window, "My key"));
  ASSERT_TRUE(clickText(*game, window, "Get my lumora key"));
  const std::string code = *game->command("meta code");
  ASSERT_TRUE(waitAnswer(*game, "meta where " + code, " ")) << "the key box shows the code";
  ASSERT_TRUE(waitAnswer(*game, "meta state", "\"synced\":true"));
  shot(window, "meta-key");
  ASSERT_TRUE(clickText(*game, window, "Copy key"));
  ASSERT_TRUE(waitAnswer(*game, "meta toasts", "Key copied. Keep it somewhere safe."));
  std::string pasted;
  for (int i = 0; i < 10 && pasted.empty(); ++i) {
    pasted = readClipboard();
    if (pasted.empty()) std::this_thread::sleep_for(500ms);
  }
  EXPECT_EQ(pasted, code);

  // A win on the easiest rivals, one lap with nitro to spare, then "Challenge a friend".
  x_.tapKey("Escape");
  ASSERT_TRUE(clickText(*game, window, "Easy"));
  ASSERT_EQ(*game->command("laps 1"), "laps 1");
  ASSERT_TRUE(waitAnswer(*game, "start 0", "starting track 0", 60s));
  ASSERT_TRUE(waitAnswer(*game, "game", "phase=count", 60s));
  game->command("skip");
  game->command("auto on");
  for (int i = 0; i < 60 && !contains(*game->command("game"), "phase=done"); ++i) {
    game->command("give nitro");
    game->command("item");
    game->command("sim 2");
  }
  ASSERT_TRUE(waitAnswer(*game, "meta where Challenge a friend", " ", 20s)) << *game->command("standings");
  std::filesystem::remove(opened());
  ASSERT_TRUE(clickText(*game, window, "Challenge a friend"));
  ASSERT_TRUE(waitAnswer(*game, "meta toasts", "Link copied too"));
  const std::string message =
      "I won Sunny Circuit in skidlark, the free 3D kart racer. Can you beat me? " + server_->baseUrl() + "/skidlark/";
  EXPECT_EQ(readClipboard(), message);
  std::string address;
  for (int i = 0; i < 50 && address.empty(); ++i) {
    std::ifstream(opened()) >> address;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_NE(address.find("text=I%20won%20Sunny%20Circuit%20in%20skidlark"), std::string::npos) << address;
  shot(window, "meta-share");
  x_.requestClose(window);
  ASSERT_TRUE(game->waitExit(20s).has_value());

  // The second install adopts the key typed by hand, in lower case.
  unsigned long window2 = 0;
  auto other = launchDebug(second.path(), window2);
  ASSERT_NE(window2, 0u);
  ASSERT_TRUE(clickText(*other, window2, "Shop"));
  ASSERT_TRUE(clickText(*other, window2, "My key"));
  ASSERT_TRUE(clickText(*other, window2, "LUM-XXXXX-XXXXX-XXXXX-XXXXX"));
  std::string lower = code;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char c : lower) x_.tapKey(c == '-' ? "minus" : std::string(1, c));
  x_.tapKey("Return");
  ASSERT_TRUE(waitAnswer(*other, "meta toasts", "Welcome back! Your things from that key are here.", 20s));
  EXPECT_EQ(*other->command("meta code"), code);
  EXPECT_TRUE(contains(*other->command("meta state"), "\"gems\":123")) << "the first install's gems came along";
  x_.requestClose(window2);
  EXPECT_TRUE(other->waitExit(20s).has_value());
}

}  // namespace
}  // namespace e2e
