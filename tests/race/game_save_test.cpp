// The saved record: fields checked one by one on load, and writes that never lose a record the
// run did not read, never stop after a failure, merge with another copy of the game, keep an
// unreadable record aside, and never make the interface thread wait for the store's lock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "held_write_lock.h"
#include "platform/app/clock.h"
#include "platform/app/task_queue.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "race/game_save.h"
#include "race/save_keeper.h"

namespace race {
void PrintTo(const GameSave& s, std::ostream* os) { *os << s.toJson(); }
}  // namespace race

namespace fs = std::filesystem;
using race::GameSave;
using race::SaveKeeper;

namespace {

constexpr const char* kRealRecord =
    R"({"kart":"zap","diff":2,"sound":false,"best":{"Sunny Circuit":61.5},"bestLap":{"Sunny Circuit":19.9},"wins":7,"cups":2})";

struct KeeperTest : ::testing::Test {
  platform::ManualClock clock;
  platform::TaskQueue tasks{clock};

  // Runs continuations until the keeper has nothing under way (the worker is a real thread).
  void settle(const SaveKeeper& keeper) {
    for (int i = 0; i < 2000 && keeper.busy(); ++i) {
      tasks.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(keeper.busy());
  }
};

struct SqliteKeeperTest : KeeperTest {
  fs::path dir = fs::temp_directory_path() / ("skidlark-save-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path file = dir / "store.sqlite3";
  void SetUp() override { fs::remove_all(dir); }
  void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST(GameSave, EachStoredFieldIsCheckedOnItsOwn) {
  struct Case {
    const char* json;
    GameSave expected;
  };
  auto rec = [](auto fill) {
    GameSave s;
    fill(s);
    return s;
  };
  const Case cases[] = {
      {R"({"best":{"A":-5,"B":0,"C":1e308,"D":64.2},"wins":3})", rec([](GameSave& s) {
         s.best = {{"D", 64.2}};
         s.wins = 3;
       })},
      {R"({"bestLap":{"A":"fast","B":20.5},"kart":"dash"})", rec([](GameSave& s) {
         s.bestLap = {{"B", 20.5}};
         s.kart = "dash";
       })},
      {R"({"wins":2147483647,"cups":99999999999999,"diff":0})", rec([](GameSave& s) {
         s.wins = race::kMaxCount;
         s.cups = race::kMaxCount;
         s.diff = 0;
       })},
      {R"({"wins":-4,"cups":1e30,"diff":7,"sound":false})", rec([](GameSave& s) { s.sound = false; })},
      {R"({"wins":2.5,"cups":-9223372036854775808,"diff":-1,"kart":5})", rec([](GameSave&) {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(GameSave::parse(c.json), c.expected);
  }
  // A clamped count still goes up without wrapping once merged.
  GameSave big = GameSave::parse(R"({"wins":2147483647})");
  const GameSave base = big;
  big.wins = *big.wins + 1;
  EXPECT_EQ(GameSave::merge(base, big, base).wins, race::kMaxCount);
}

TEST(GameSave, MergeKeepsBothRunsOwnChanges) {
  const GameSave base = GameSave::parse(R"({"kart":"blaze","diff":1,"best":{"A":70},"wins":3,"cups":1})");
  // Since `base`, the other copy stored a faster A, a new B, a win, a cup and a kart.
  const GameSave stored =
      GameSave::parse(R"({"kart":"zap","diff":1,"best":{"A":65,"B":80},"bestLap":{"A":21},"wins":4,"cups":2})");
  // This run chose Hard, drove A in 68 (not better), B in 75, lapped A in 20, won twice.
  GameSave mine = base;
  mine.diff = 0;
  mine.best["A"] = 68;
  mine.best["B"] = 75;
  mine.bestLap["A"] = 20;
  mine.wins = 5;
  const GameSave out = GameSave::merge(stored, mine, base);
  EXPECT_EQ(out.kart, "zap");
  EXPECT_EQ(out.diff, 0);
  EXPECT_EQ(out.best, (std::map<std::string, double>{{"A", 65}, {"B", 75}}));
  EXPECT_EQ(out.bestLap, (std::map<std::string, double>{{"A", 20}}));
  EXPECT_EQ(out.wins, 6);
  EXPECT_EQ(out.cups, 2);
}

// The store cannot be read at start-up, so the menu shows the defaults. Once it recovers, the
// first save (a difficulty click) keeps the stored record and adds this run's win to it; the
// live record then shows the real one.
TEST_F(KeeperTest, RecordThatWasNeverReadIsNotOverwritten) {
  platform::MemoryStore store;
  store.values[race::kSaveKey] = kRealRecord;
  store.failing = true;
  GameSave live = GameSave::load(&store);
  EXPECT_EQ(live, GameSave{});
  store.failing = false;

  SaveKeeper keeper(&store, tasks);
  int changes = 0;
  keeper.onChange([&] { ++changes; });
  live.diff = 0;
  live.wins = 1;
  keeper.save(live);
  settle(keeper);

  const GameSave stored = GameSave::parse(*store.get(race::kSaveKey));
  GameSave expected = GameSave::parse(kRealRecord);
  expected.diff = 0;
  expected.wins = 8;
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(live, expected);
  EXPECT_EQ(changes, 1);
}

// Writes fail for a while; the next save after the fault clears writes everything, and a record
// still owed when the game closes is written then.
TEST_F(KeeperTest, SavingResumesAfterAWriteFailure) {
  platform::MemoryStore store;
  GameSave live = GameSave::load(&store);
  {
    SaveKeeper keeper(&store, tasks);
    store.readOnly = true;
    live.best["Night Ring"] = 90.0;
    keeper.save(live);
    settle(keeper);
    EXPECT_TRUE(keeper.failing());
    EXPECT_EQ(store.get(race::kSaveKey), std::nullopt);

    store.readOnly = false;
    live.wins = 1;
    keeper.save(live);
    settle(keeper);
    EXPECT_FALSE(keeper.failing());
    EXPECT_EQ(GameSave::parse(*store.get(race::kSaveKey)).best.at("Night Ring"), 90.0);

    store.readOnly = true;
    live.cups = 1;
    keeper.save(live);
    settle(keeper);
    store.readOnly = false;  // clears before the game closes
  }
  const GameSave stored = GameSave::parse(*store.get(race::kSaveKey));
  EXPECT_EQ(stored.wins, 1);
  EXPECT_EQ(stored.cups, 1);
}

// Two copies of the game on one data folder, each with its own store handle, both finishing
// races: neither loses what the other stored.
TEST_F(SqliteKeeperTest, TwoCopiesOfTheGameKeepEachOthersRecords) {
  platform::SqliteStore(file).set(race::kSaveKey, R"({"best":{"A":70,"B":90},"wins":2})");
  platform::SqliteStore storeA(file), storeB(file);
  GameSave a = GameSave::load(&storeA), b = GameSave::load(&storeB);
  {
    SaveKeeper keeperA(&storeA, tasks), keeperB(&storeB, tasks);
    a.best["A"] = 60;
    a.wins = 3;
    keeperA.save(a);
    b.best["B"] = 85;
    b.best["C"] = 50;
    b.best["A"] = 65;
    b.wins = 3;
    b.kart = "pixie";
    keeperB.save(b);
    settle(keeperA);
    settle(keeperB);
    a.wins = *a.wins + 1;  // A wins again after both writes landed
    keeperA.save(a);
    settle(keeperA);
  }
  const GameSave stored = GameSave::parse(*platform::SqliteStore(file).get(race::kSaveKey));
  EXPECT_EQ(stored.best, (std::map<std::string, double>{{"A", 60}, {"B", 85}, {"C", 50}}));
  EXPECT_EQ(stored.wins, 5);
  EXPECT_EQ(stored.kart, "pixie");
  EXPECT_EQ(a.wins, 5);
  EXPECT_EQ(a.kart, "pixie");
}

TEST_F(SqliteKeeperTest, UnreadableRecordIsKeptAsideBeforeItIsReplaced) {
  platform::SqliteStore store(file);
  store.set(race::kUnreadableSaveKey, "an older broken record");
  store.set(race::kSaveKey, "{\"wins\":3, truncated");
  GameSave live = GameSave::load(&store);
  EXPECT_EQ(live, GameSave{});
  {
    SaveKeeper keeper(&store, tasks);
    live.kart = "lime";
    keeper.save(live);
    settle(keeper);
  }
  EXPECT_EQ(store.get(race::kUnreadableSaveKey), "an older broken record");
  EXPECT_EQ(store.get(std::string(race::kUnreadableSaveKey) + ".2"), "{\"wins\":3, truncated");
  EXPECT_EQ(GameSave::parse(*store.get(race::kSaveKey)).kart, "lime");
}

// Another process holds the store's write lock: saving returns at once, nothing waits for it,
// and the record lands once the lock is released.
TEST_F(SqliteKeeperTest, SavingDoesNotWaitForTheStoresLock) {
  platform::SqliteStore store(file);
  GameSave live = GameSave::load(&store);
  storetest::HeldWriteLock lock(file);
  SaveKeeper keeper(&store, tasks);
  live.wins = 1;
  keeper.save(live);
  EXPECT_TRUE(keeper.busy());  // returned while the lock is still held
  lock.release();
  settle(keeper);
  EXPECT_FALSE(keeper.failing());
  EXPECT_EQ(GameSave::parse(*store.get(race::kSaveKey)).wins, 1);
}
