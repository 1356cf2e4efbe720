// The player's progress in the real program under the faults a player's machine has: another copy
// of the game holding the store's write lock while this one earns, and the program killed over and
// over while it saves.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "held_write_lock.h"
#include "meta/model/player_state.h"
#include "platform/store/sqlite_store.h"
#include "view_checks.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kRecordKey = "lumora.lm.skidlark";

// Frames drawn since the last `perf reset`, from the `perf` answer.
long framesOf(const std::string& perf) {
  std::istringstream in(perf);
  std::string word;
  long n = -1;
  in >> word >> n;
  return word == "frames" ? n : -1;
}

// The store file opens and passes SQLite's own check of every page and index.
bool storeIntact(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  sqlite3_stmt* check = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
       sqlite3_step(check) == SQLITE_ROW &&
       std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  sqlite3_close_v2(db);
  return ok;
}

class PlayerDataE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (scripts/test starts one)";
    ASSERT_TRUE(writeDebugStore(home_.path()));
  }

  // A game on the test's data folder, answering the console once its boot is through.
  std::unique_ptr<GameProcess> launch() {
    auto game = std::make_unique<GameProcess>(SKIDLARK_EXE, home_.path());
    EXPECT_TRUE(waitForAnswer(
        *game, "kart", [](const std::string& a) { return a.rfind("name=", 0) == 0; }, 150s));
    return game;
  }

  meta::PlayerState stored() {
    const auto text = platform::SqliteStore(storeFile(home_.path())).get(kRecordKey);
    return text ? meta::parsePlayerState(*text) : meta::PlayerState{};
  }

  TempDir home_{"player-data"};
};

// Another copy of the game holds the write lock for seconds; gems and season points earned
// meanwhile neither stop the window drawing nor get lost once the lock goes.
TEST_F(PlayerDataE2E, EarningUnderAnotherCopysWriteLockHoldsUpNoFrame) {
  auto game = launch();
  ASSERT_EQ(game->command("meta now 2027-01-20"), "ok");  // winter-2026 runs
  ASSERT_EQ(game->command("perf reset"), "ok");
  std::this_thread::sleep_for(2s);
  const long unlocked = framesOf(*game->command("perf"));

  storetest::HeldWriteLock lock(storeFile(home_.path()));
  ASSERT_EQ(game->command("perf reset"), "ok");
  // Sent without waiting for their answers: a save that waited for the lock would hold up these
  // answers, the `perf` after them and every frame meanwhile.
  game->send("meta give 10");
  game->send("meta points 8");
  std::this_thread::sleep_for(2s);
  game->send("perf");
  std::vector<std::string> answers;
  for (int k = 0; k < 3; ++k) answers.push_back(game->readLine(15s).value_or("(no answer)"));
  lock.release();
  const long underLock = framesOf(answers[2]);
  std::cout << "frames in 2 s: " << unlocked << " unlocked, " << underLock << " under the held lock\n";
  EXPECT_EQ(answers[0], "ok");
  EXPECT_GE(underLock, std::max(3L, unlocked / 4)) << answers[2];

  auto landed = [&] {
    const meta::PlayerState s = stored();
    const auto season = s.seasons.find("winter-2026");
    return s.gems == 10 && season != s.seasons.end() && season->second.pts == 8;
  };
  EXPECT_TRUE(waitForAnswer(
      *game, "meta toasts", [&](const std::string&) { return landed(); }, 15s))
      << "stored: " << meta::dumpJson(meta::toJson(stored()));
  EXPECT_FALSE(contains(*game->command("meta toasts"), "can't be saved"));
}

// The program killed at random moments while it starts and while it saves, a few hundred times:
// the store always opens and passes its check, the record always reads whole, and no stored gem
// is ever lost. Two copies share the data folder, as when a player starts the game twice.
TEST_F(PlayerDataE2E, KillsDuringSavesLeaveNoCorruptStoreAndLoseNothingStored) {
  const char* limit = std::getenv("SKIDLARK_KILL_SOAK");
  const int kills = limit ? std::atoi(limit) : 240;
  const auto deadline = std::chrono::steady_clock::now() + 45s;
  std::mt19937 random(std::random_device{}());
  // How long a copy takes here to start and take its first gift: the kills fall anywhere from the
  // start to 0.9 s after that, so they meet saves however slow the machine is.
  int readyMs = 0;
  {
    const auto started = std::chrono::steady_clock::now();
    GameProcess first(SKIDLARK_EXE, home_.path());
    ASSERT_EQ(first.command("meta give 1", 60s), "ok");
    readyMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    first.kill();
  }
  int done = 0, corrupt = 0, lost = 0;
  std::int64_t highest = 0;
  while (done < kills && std::chrono::steady_clock::now() < deadline) {
    std::vector<std::unique_ptr<GameProcess>> copies;
    for (int c = 0; c < 2; ++c) copies.push_back(std::make_unique<GameProcess>(SKIDLARK_EXE, home_.path()));
    // Gifts queue up on the console while each copy starts, and keep coming; each is a save.
    const int killAtMs = std::uniform_int_distribution<int>(0, readyMs + 900)(random);
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAtMs);
    while (std::chrono::steady_clock::now() < killAt) {
      for (auto& copy : copies) copy->send("meta give 1");
      std::this_thread::sleep_for(5ms);
    }
    for (auto& copy : copies) copy->kill();
    done += static_cast<int>(copies.size());
    copies.clear();

    if (!storeIntact(storeFile(home_.path()))) {
      ++corrupt;
      break;
    }
    const auto text = platform::SqliteStore(storeFile(home_.path())).get(kRecordKey);
    if (text && !meta::readsWhole(*text)) ++corrupt;
    const std::int64_t gems = text ? meta::parsePlayerState(*text).gems : 0;
    if (gems < highest) ++lost;
    highest = std::max(highest, gems);
  }
  std::cout << done << " kills within " << readyMs + 900 << " ms of a start, " << corrupt << " corrupt stores, " << lost
            << " times a stored gem was lost, " << highest << " gems stored\n";
  EXPECT_GE(done, std::min(kills, 20));
  EXPECT_EQ(corrupt, 0);
  EXPECT_EQ(lost, 0);
  EXPECT_GT(highest, 0) << "no kill fell while the game saved";

  // A last copy that is let go in the ordinary way keeps every gift it was given.
  auto game = launch();
  for (int k = 0; k < 5; ++k) EXPECT_EQ(game->command("meta give 1"), "ok");
  EXPECT_TRUE(waitForAnswer(
      *game, "meta toasts", [&](const std::string&) { return stored().gems == highest + 5; }, 15s))
      << stored().gems << " stored, " << highest + 5 << " given";
}

}  // namespace
}  // namespace e2e
