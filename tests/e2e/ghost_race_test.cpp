// Ghosts in the real window, against the reference game server on a loopback port: a time trial
// sets a best whose card shows its medal and whose ghost goes up with the player key; the next
// trial races that ghost, fetched back from the server by the player's ghost code, and the
// see-through kart drives ahead in the view.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "game_server_fixture.h"
#include "support/game_process.h"
#include "support/x11_probe.h"
#include "view_checks.h"

using namespace std::chrono_literals;

namespace {

using e2e::contains;

constexpr const char* kPlayer = "lk_0123456789abcdefghjk";

// The debug hook and a taken key, in the store before the game starts.
bool writeKeyedStore(const std::filesystem::path& home) {
  if (!e2e::writeDebugStore(home)) return false;
  const std::string command = "sqlite3 '" + e2e::storeFile(home).string() +
                              "' \"INSERT OR REPLACE INTO kv VALUES ('lumora.player', '" + kPlayer +
                              "'); INSERT OR REPLACE INTO kv VALUES ('lumora.keyon', '1');\" >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

class GhostRaceE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (scripts/test starts one)";
    ASSERT_TRUE(x_.connected());
    server_ = std::make_unique<testsupport::GameServerProcess>();
    ASSERT_TRUE(server_->running()) << server_->failure();
    ASSERT_TRUE(writeKeyedStore(home_.path())) << "needs the sqlite3 shell (scripts/setup)";
    game_ = std::make_unique<e2e::GameProcess>(SKIDLARK_EXE, home_.path(),
                                               std::vector<std::string>{"SKIDLARK_GAME_SERVER=" + server_->baseUrl()});
    window_ = x_.waitForWindow("skidlark", 60s);
    ASSERT_NE(window_, 0u);
    ASSERT_TRUE(e2e::waitForAnswer(
        *game_, "kart", [](const std::string& a) { return a.rfind("name=", 0) == 0; }, 150s));
  }

  bool waitFor(const std::string& line, const std::string& part, std::chrono::milliseconds timeout) {
    std::string last;
    const bool ok = e2e::waitForAnswer(
        *game_, line, [&](const std::string& a) { return contains(a, part); }, timeout, &last);
    if (!ok) ADD_FAILURE() << "waiting for " << part << " from " << line << ", last answer: " << last;
    return ok;
  }
  void startTrial() {
    ASSERT_TRUE(waitFor("start 0 trial", "starting track 0", 60s));
    ASSERT_TRUE(waitFor("game", "phase=count", 120s));
    ASSERT_TRUE(game_->command("skip").has_value());
    ASSERT_TRUE(waitFor("game", "phase=race", 30s));
  }
  // The ghost text the server keeps under the code for the first circuit, or the status.
  std::string serverGhost(const std::string& code) {
    httplib::Client c(server_->baseUrl());
    c.set_ca_cert_path(testsupport::GameServerProcess::testCaFile().string());
    c.enable_server_certificate_verification(true);
    const auto res = c.Get("/api/ghost/skidlark/" + code + "/sunny-circuit");
    return res ? std::to_string(res->status) : "no answer";
  }
  std::string shot(const std::string& name) {
    const char* keep = std::getenv("SKIDLARK_E2E_SHOTS");
    const std::string file = (keep ? std::filesystem::path(keep) : home_.path()) / name;
    return game_->command("shot " + file).value_or("") == "ok" ? file : std::string();
  }

  e2e::X11Probe x_;
  e2e::TempDir home_{"ghost"};
  std::unique_ptr<testsupport::GameServerProcess> server_;
  std::unique_ptr<e2e::GameProcess> game_;
  unsigned long window_ = 0;
};

TEST_F(GhostRaceE2E, ABestRunsMedalThenItsGhostFromTheServerDrivesAheadSeeThrough) {
  // One lap against the three-lap target: platinum on the card.
  ASSERT_TRUE(waitFor("laps 1", "laps 1", 10s));
  startTrial();
  ASSERT_TRUE(waitFor("auto on", "auto", 10s));
  ASSERT_TRUE(waitFor("sim 60", "", 60s));
  ASSERT_TRUE(waitFor("game", "phase=done", 30s));
  ASSERT_TRUE(waitFor("auto off", "auto", 10s));
  ASSERT_TRUE(waitFor("meta where 💎 Platinum", " ", 20s)) << "the card shows the medal";
  std::this_thread::sleep_for(600ms);  // the card's entrance
  EXPECT_FALSE(shot("trial-card.png").empty());

  // The best went up under the player key; the player's own ghost code finds it on the server.
  const std::string answer = game_->command("ghost").value_or("");
  const auto at = answer.find("mine=");
  ASSERT_NE(at, std::string::npos) << answer;
  const std::string code = answer.substr(at + 5, 16);
  std::string status;
  for (int i = 0; i < 100 && (status = serverGhost(code)) != "200"; ++i) std::this_thread::sleep_for(100ms);
  ASSERT_EQ(status, "200") << "no ghost under " << code;

  // Race it as a friend's ghost: fetched back from the server, shown under its code.
  ASSERT_TRUE(waitFor("ghost " + code, "opponent=friend", 10s));
  startTrial();
  ASSERT_TRUE(waitFor("ghost", "racing=" + code, 20s));
  // The player waits on the grid while the ghost drives off ahead, out from behind the player's kart.
  ASSERT_TRUE(e2e::waitForAnswer(
      *game_, "game", [](const std::string& a) { return e2e::numberField(a, "raceT") > 2.5; }, 60s));
  int gx = 0, gy = 0;
  ASSERT_TRUE(std::istringstream(game_->command("ghost screen").value_or("")) >> gx >> gy);
  const std::string file = shot("ghost-race.png");
  EXPECT_FALSE(file.empty());
  const e2e::Geometry g = x_.geometry(window_);
  ASSERT_GT(gx, 0);
  ASSERT_LT(gx, g.width);
  ASSERT_GT(gy, 0);
  ASSERT_LT(gy, g.height * 3 / 4) << "ahead of the player, above the player's kart";
  // Something is drawn there, and the road still shows through it.
  const e2e::Rgb road = e2e::litFloorColour("#4a4d55", {"#dff1ff", 1.15, "#fff3dc", 2.4});
  const e2e::Rgb at0 = e2e::medianColour(x_, window_, gx - 8, gy - 6, 16, 12, 2);
  EXPECT_GT(e2e::channelDistance(at0, road), 8) << "ghost " << at0 << " against road " << road;
}

}  // namespace
