// The player's record on a real store file shared by two copies of the game: what each earns adds
// up, and a save never waits while the other copy holds the store's write lock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "held_write_lock.h"
#include "meta/model/meta_sync.h"
#include "meta/model/player_store.h"
#include "model_fixtures.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_worker.h"

namespace meta {
namespace {

namespace fs = std::filesystem;
using test::noon;

constexpr const char* kKey = "lumora.lm.skidlark";

// Continuations from the workers, run when the test says, as the interface thread would.
class Posted {
 public:
  platform::StoreWorker::Post post() {
    return [this](platform::StoreWorker::Continuation fn) {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(fn));
    };
  }
  // Runs what arrives until `done` holds (bounded).
  void until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      std::vector<platform::StoreWorker::Continuation> now;
      {
        std::lock_guard lock(mutex_);
        now.swap(queue_);
      }
      for (auto& fn : now) fn();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

 private:
  std::mutex mutex_;
  std::vector<platform::StoreWorker::Continuation> queue_;
};

// One copy of the game: its own connection, worker and record.
struct Copy {
  Copy(const fs::path& file, Posted& posted) : kv(file), worker(kv, posted.post()), store(kv, "skidlark", {}, &worker) {
    store.setCatalogue(test::sampleCatalogue());
  }
  platform::SqliteStore kv;
  platform::StoreWorker worker;
  PlayerStore store;
};

class SharedRecord : public ::testing::Test {
 protected:
  SharedRecord() {
    dir_ = fs::temp_directory_path() / ("skidlark-shared-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    platform::SqliteStore(file()).set(
        kKey, R"({"v":1,"gems":500,"inv":["candy-kart"],"seasons":{"winter-2026":{"pts":40,"free":[0],"prem":[]}},)"
              R"("daily":{"last":"2027-01-04","step":3,"total":3},"synced":true,"seq":2})");
  }
  ~SharedRecord() override { fs::remove_all(dir_); }
  fs::path file() const { return dir_ / "store.sqlite3"; }
  PlayerState stored() { return parsePlayerState(*platform::SqliteStore(file()).get(kKey)); }
  void settle(Copy& a, Copy& b) {
    posted.until([&] { return !a.store.busy() && !b.store.busy(); });
  }

  test::TimeZone zone{"Europe/Berlin"};
  fs::path dir_;
  Posted posted;
};

TEST_F(SharedRecord, WhatTwoCopiesEarnAddsUp) {
  Copy a(file(), posted), b(file(), posted);
  a.store.give(Reward::ofGems(10));
  settle(a, b);
  b.store.give(Reward::ofGems(1));
  settle(a, b);
  EXPECT_EQ(stored().gems, 511);

  // Both at once, each with a finish, a look and a claim of its own; B also takes the daily gift.
  a.store.addPoints("winter-2026", 8);
  b.store.addPoints("winter-2026", 5);
  a.store.give(Reward::ofItem("winter-kart"));
  b.store.purchase("aurora-kart", 100);
  a.store.season("winter-2026").free.push_back(1);
  a.store.save();
  b.store.claimDaily(noon("2027-01-05"));  // the fourth gift: 25 gems
  settle(a, b);
  const PlayerState s = stored();
  EXPECT_EQ(s.gems, 511 - 100 + 25);
  EXPECT_EQ(s.pend, 11 - 100 + 25);
  EXPECT_EQ(s.seasons.at("winter-2026").pts, 53);
  EXPECT_EQ(s.seasons.at("winter-2026").free, (std::vector<int>{0, 1}));
  EXPECT_EQ(s.inv.front(), "candy-kart");
  EXPECT_EQ(s.inv.size(), 3u);
  EXPECT_EQ(s.daily, (DailyState{"2027-01-05", 4, 4, Json::object()}));

  // A sync acknowledged by A (the pending gems it sent, and its sequence number) is not undone by
  // B's next save, and B takes in the sequence number.
  const std::int64_t sent = a.store.s.pend;
  a.store.s.pend -= sent;
  a.store.s.seq = 3;
  a.store.save();
  settle(a, b);
  b.store.give(Reward::ofGems(2));
  settle(a, b);
  EXPECT_EQ(stored().seq, 3);
  EXPECT_EQ(stored().pend, s.pend - sent + 2);
  EXPECT_EQ(b.store.s.seq, 3);
  EXPECT_EQ(b.store.s, stored());
  a.store.save();
  settle(a, b);
  EXPECT_EQ(a.store.s, stored());
}

// A sync takes its delta and sequence number from what is stored: gems another copy earned, and a
// sync it made, are neither sent twice nor sent again under a used number.
TEST_F(SharedRecord, ASyncSendsWhatIsStoredNotAStaleCopy) {
  Copy a(file(), posted);
  a.store.give(Reward::ofGems(10));
  posted.until([&] { return !a.store.busy(); });
  Copy b(file(), posted);  // reads the 10 as pending
  // A syncs: the server took its 10 under sequence number 3.
  a.store.s.pend -= 10;
  a.store.s.seq = 3;
  a.store.save();
  settle(a, b);
  b.store.s.gems += 1;  // B's own gift, still on its way to the store
  b.store.s.pend += 1;
  platform::MemoryStore ids;
  ids.values = {{"lumora.keyon", "1"}, {"lumora.player", "lk_0123456789abcdefghjk"}, {"lumora.device", "abc123abc123"}};
  test::FakeHttp http;
  MetaSync sync(ids, http, "https://game.test");
  sync.setStore(&b.store);
  sync.sync({});
  ASSERT_EQ(http.requests.size(), 1u);
  const Json body = Json::parse(http.requests[0].body);
  EXPECT_EQ(body["delta"], 1);
  EXPECT_EQ(body["seq"], 4);
}

// While another copy holds the write lock, a gift returns at once and lands once the lock goes.
TEST_F(SharedRecord, ASaveDoesNotWaitForAnotherCopysLock) {
  Copy a(file(), posted);
  storetest::HeldWriteLock lock(file());
  a.store.give(Reward::ofGems(10));  // would fail after the busy wait if made on this thread
  a.store.addPoints("winter-2026", 8);
  EXPECT_TRUE(a.store.busy());
  EXPECT_EQ(stored().gems, 500);
  lock.release();
  posted.until([&] { return !a.store.busy(); });
  EXPECT_FALSE(a.store.failing());
  EXPECT_EQ(stored().gems, 510);
  EXPECT_EQ(stored().seasons.at("winter-2026").pts, 48);
}

}  // namespace
}  // namespace meta
