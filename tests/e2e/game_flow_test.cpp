// A player in the real window: from the splash through the menu, a kart and a difficulty, a
// single race, a time trial with pause and restart, a whole cup, and the records, wins and
// cups found again after the program is started anew. Clicks and keys go through the X
// server; the debug console (enabled in the player's store beforehand) skips countdowns and
// lets the autopilot finish races quickly, and reports the phase.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/game_process.h"
#include "support/x11_probe.h"

using namespace std::chrono_literals;

namespace {

// Where the menu and result buttons sit in the 1100 × 800 window at a display scale of 1.
struct Spot {
  int x, y;
};
constexpr Spot kPixie{638, 520};
constexpr Spot kHard{676, 583};
constexpr Spot kRace{550, 645};
constexpr Spot kRaceGold{400, 645};  // beside the label
constexpr Spot kGrandPrix{438, 712};
constexpr Spot kTimeTrial{550, 712};
constexpr Spot kFirstTrack{400, 640};
constexpr Spot kThirdTrack{699, 640};
constexpr Spot kFirstTileSky{400, 598};       // the track choice is up
constexpr Spot kFirstTrialTileSky{400, 548};  // the time trial's, taller by its opponent row

std::string shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::filesystem::path storeFile(const std::filesystem::path& home) {
  return home / "com.lumora.skidlark" / "store.sqlite3";
}

// Turns the debug console on in the player's store before the game starts.
void enableDebug(const std::filesystem::path& home) {
  std::filesystem::create_directories(storeFile(home).parent_path());
  shell("sqlite3 '" + storeFile(home).string() +
        "' \"CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
        " INSERT OR REPLACE INTO kv VALUES ('skidlark.debug', '1');\"");
}

std::string savedRecord(const std::filesystem::path& home) {
  return shell("sqlite3 '" + storeFile(home).string() + "' \"SELECT value FROM kv WHERE key='skidlark.save.v1';\"");
}

bool gold(const e2e::Rgb& c) { return c.r > 220 && c.g > 150 && c.g < 240 && c.b < 150; }
bool sky(const e2e::Rgb& c) { return c.b > 200 && c.b > c.r + 60; }

class GameFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (scripts/test starts one)";
    ASSERT_TRUE(x_.connected());
    if (shell("command -v sqlite3").empty()) GTEST_SKIP() << "needs the sqlite3 shell (scripts/setup)";
  }

  std::unique_ptr<e2e::GameProcess> launch(const std::filesystem::path& home) {
    auto game = std::make_unique<e2e::GameProcess>(SKIDLARK_EXE, home);
    window_ = x_.waitForWindow("skidlark", 30s);
    return game;
  }

  std::string phase(e2e::GameProcess& game) {
    const auto answer = game.command("game");
    if (!answer) return "";
    const auto at = answer->find("phase=");
    return at == std::string::npos ? "" : answer->substr(at + 6, answer->find(' ', at) - at - 6);
  }

  // The boot task has loaded the first circuit and the player's kart and shown the menu.
  bool waitReady(e2e::GameProcess& game, std::chrono::milliseconds timeout = 90s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      const auto kart = game.command("kart");
      if (kart && kart->rfind("name=", 0) == 0 && phase(game) == "menu") return true;
      std::this_thread::sleep_for(250ms);
    }
    return false;
  }

  // The player's kart on the menu stage is `id` (its model loads after the choice).
  bool waitKart(e2e::GameProcess& game, const std::string& id, std::chrono::milliseconds timeout = 30s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      const auto kart = game.command("kart");
      if (kart && kart->find("id=" + id + " ") != std::string::npos) return true;
      std::this_thread::sleep_for(250ms);
    }
    return false;
  }

  bool waitPhase(e2e::GameProcess& game, const std::string& want, std::chrono::milliseconds timeout = 60s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (phase(game) == want) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  void click(Spot s) {
    x_.click(window_, s.x, s.y);
    x_.sync();
    // Software rendering is slow and a kart choice loads a model: give the game time to draw.
    std::this_thread::sleep_for(1500ms);
  }

  // From the countdown: one lap, the autopilot, simulated time until the finish, then the card.
  void finishRace(e2e::GameProcess& game) {
    ASSERT_TRUE(waitPhase(game, "count"));
    game.command("laps 1");
    game.command("skip");
    ASSERT_TRUE(waitPhase(game, "race"));
    game.command("auto on");
    for (int i = 0; i < 20 && phase(game) != "done"; ++i) game.command("sim 10");
    ASSERT_EQ(phase(game), "done");
    std::this_thread::sleep_for(2500ms);  // the results card comes 1.6 s after the finish
    shot("finish");
  }

  // Screenshots for looking at afterwards, when SKIDLARK_E2E_SHOTS names a folder.
  void shot(const std::string& name) {
    if (const char* dir = std::getenv("SKIDLARK_E2E_SHOTS"))
      x_.savePpm(window_, std::string(dir) + "/" + name + ".ppm");
  }

  // Waits until the pixel at `s` satisfies `test`: under software rendering on a busy machine a
  // new card can take a few frames of a second each to appear.
  bool waitPixel(Spot s, bool (*test)(const e2e::Rgb&), e2e::Rgb& last, std::chrono::milliseconds timeout = 15s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
      last = x_.pixel(window_, s.x, s.y);
      if (test(last)) return true;
      std::this_thread::sleep_for(200ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  void expectGoldButton(Spot s, const std::string& what) {
    e2e::Rgb c;
    EXPECT_TRUE(waitPixel(s, gold, c)) << what << ": " << c.r << " " << c.g << " " << c.b;
  }

  // Opens the track choice with the button at `pick` and starts the track at `track`.
  void pickTrack(Spot pick, Spot track, Spot firstSky = kFirstTileSky) {
    click(pick);
    e2e::Rgb c;
    EXPECT_TRUE(waitPixel(firstSky, sky, c)) << "track choice: " << c.r << " " << c.g << " " << c.b;
    shot("tracks");
    click(track);
  }

  // Where a card shows a button: the results card grows with the share button after a win and
  // with the block of the maker's games, and a card up during a race keeps clear of the HUD, so
  // buttons are found where the game draws them.
  Spot cardButton(e2e::GameProcess& game, const std::string& label) {
    Spot s{0, 0};
    for (int i = 0; i < 50; ++i) {
      const auto at = game.command("meta where " + label);
      if (at && std::sscanf(at->c_str(), "%d %d", &s.x, &s.y) == 2) return s;
      std::this_thread::sleep_for(200ms);
    }
    ADD_FAILURE() << "the card shows no \"" << label << "\"";
    return s;
  }

  // The gold main button of a card, checked left of its label.
  Spot cardMain(e2e::GameProcess& game, const std::string& label) {
    const Spot s = cardButton(game, label);
    expectGoldButton({s.x - 150, s.y}, label);
    return s;
  }

  e2e::X11Probe x_;
  unsigned long window_ = 0;
};

TEST_F(GameFlowTest, MenuRaceTrialCupAndRecordsAfterARestart) {
  e2e::TempDir home("flow");
  enableDebug(home.path());
  {
    const auto epochMs = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
    const long long launched = epochMs();
    auto game = launch(home.path());
    ASSERT_NE(window_, 0u);
    ASSERT_TRUE(waitReady(*game));
    expectGoldButton(kRaceGold, "Race button on the main menu");  // the splash has faded
    const long long seen = epochMs();
    shot("menu");
    // The console tells when the first frame with the menu was presented: after the launch and
    // before the menu was seen here.
    const auto startup = game->command("startup");
    ASSERT_TRUE(startup.has_value());
    long long onScreen = 0;
    ASSERT_EQ(std::sscanf(startup->c_str(), "menu on screen at %lld ms since the epoch", &onScreen), 1) << *startup;
    EXPECT_GT(onScreen, launched);
    EXPECT_LE(onScreen, seen);

    // Kart and difficulty.
    click(kPixie);
    click(kHard);
    EXPECT_TRUE(waitKart(*game, "kart-oopi"));

    // A single race on the first circuit.
    pickTrack(kRace, kFirstTrack);
    finishRace(*game);
    shot("results");
    cardMain(*game, "Race again");
    click(cardButton(*game, "Menu"));
    ASSERT_TRUE(waitPhase(*game, "menu"));

    // A time trial on the third, with a pause, a restart and the keyboard.
    pickTrack(kTimeTrial, kThirdTrack, kFirstTrialTileSky);
    const bool counting = waitPhase(*game, "count");
    if (!counting) shot("trial-stuck");
    ASSERT_TRUE(counting);
    x_.tapKey("Escape");
    ASSERT_TRUE(waitPhase(*game, "paused", 5s));
    cardMain(*game, "Keep racing");
    shot("pause");
    click(cardButton(*game, "Restart"));
    ASSERT_TRUE(waitPhase(*game, "count"));
    x_.tapKey("p");
    ASSERT_TRUE(waitPhase(*game, "paused", 5s));
    click(cardMain(*game, "Keep racing"));
    finishRace(*game);
    cardMain(*game, "Try again");
    const auto trial = game->command("game");
    EXPECT_NE(trial->find("mode=trial"), std::string::npos) << *trial;
    click(cardButton(*game, "Menu"));
    ASSERT_TRUE(waitPhase(*game, "menu"));

    // A race left from the pause card.
    pickTrack(kRace, kFirstTrack);
    ASSERT_TRUE(waitPhase(*game, "count"));
    x_.tapKey("Escape");
    ASSERT_TRUE(waitPhase(*game, "paused", 5s));
    cardMain(*game, "Keep racing");
    click(cardButton(*game, "Quit to menu"));
    ASSERT_TRUE(waitPhase(*game, "menu", 5s));
    std::this_thread::sleep_for(1000ms);
    expectGoldButton(kRaceGold, "Race button after quitting");

    // A whole cup.
    click(kGrandPrix);
    for (int round = 0; round < 3; ++round) {
      finishRace(*game);
      const auto state = game->command("game");
      EXPECT_NE(state->find("gp=round " + std::to_string(round)), std::string::npos) << *state;
      click(cardMain(*game, round < 2 ? "Next race" : "See the cup"));
    }
    std::this_thread::sleep_for(500ms);
    shot("standings");
    cardMain(*game, "Race the cup again");
    const auto after = game->command("game");
    EXPECT_NE(after->find("gp=none"), std::string::npos) << *after;
    click(cardButton(*game, "Menu"));
    ASSERT_TRUE(waitPhase(*game, "menu"));

    x_.requestClose(window_);
    ASSERT_TRUE(game->waitExit(15s).has_value());
  }

  // The record as written: the choices, best times of all three circuits, wins and cups.
  const std::string record = savedRecord(home.path());
  EXPECT_NE(record.find("\"kart\":\"kart-oopi\""), std::string::npos) << record;
  EXPECT_NE(record.find("\"diff\":2"), std::string::npos) << record;
  for (const char* track : {"Sunny Circuit", "Sunset Speedway", "Night Ring"})
    EXPECT_NE(record.find(std::string("\"") + track + "\""), std::string::npos) << record;

  // Started anew, the game reads it back: the chosen kart drives again.
  auto again = launch(home.path());
  ASSERT_NE(window_, 0u);
  ASSERT_TRUE(waitReady(*again));
  EXPECT_TRUE(waitKart(*again, "kart-oopi"));
  x_.requestClose(window_);
  again->waitExit(15s);
  EXPECT_EQ(savedRecord(home.path()), record);
}

}  // namespace
