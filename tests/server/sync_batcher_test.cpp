// Group commit on the SQLite store: syncs waiting while a batch commits go into the next
// transaction together, each gets the outcome of its own request, a batch that fails fails every
// request in it and writes none of them, and stopping commits what is queued.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>

#include "server/sqlite_server_store.h"
#include "server/sync_batcher.h"

namespace {

namespace fs = std::filesystem;

// The real store, with its batches counted, the first one held until the test lets it go, and
// the batch numbered `failing` refused before it reaches the database.
class WatchedStore final : public server::ServerStore {
 public:
  explicit WatchedStore(const fs::path& folder) : inner_(folder) {}

  std::vector<server::SyncOutcome> syncAll(std::span<const server::SyncRequest> requests) override {
    std::unique_lock<std::mutex> lock(mutex_);
    const int number = ++batches_;
    sizes.push_back(requests.size());
    entered_.notify_all();
    released_.wait(lock, [&] { return open_; });
    lock.unlock();
    if (number == failing) throw server::StoreError("disk I/O error");
    return inner_.syncAll(requests);
  }
  void countHello(const server::HelloRequest& h, std::string_view day) override { inner_.countHello(h, day); }
  std::int64_t helloCount(std::string_view day, const server::HelloRequest& h) override {
    return inner_.helloCount(day, h);
  }
  bool putGhost(const server::GhostUpload& u) override { return inner_.putGhost(u); }
  std::optional<std::string> ghost(std::string_view g, std::string_view c, std::string_view t) override {
    return inner_.ghost(g, c, t);
  }

  void waitForBatch(int n) {
    std::unique_lock<std::mutex> lock(mutex_);
    entered_.wait(lock, [&] { return batches_ >= n; });
  }
  void open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    released_.notify_all();
  }

  int failing = 0;
  std::vector<std::size_t> sizes;

 private:
  server::SqliteServerStore inner_;
  std::mutex mutex_;
  std::condition_variable entered_, released_;
  int batches_ = 0;
  bool open_ = false;
};

server::SyncRequest sync(int device, std::int64_t delta) {
  server::SyncRequest r;
  r.game = "skidlark";
  r.player = "lk_0123456789abcdefghjk";
  r.device = "device" + std::to_string(100000 + device);
  r.delta = delta;
  r.seq = 1;
  return r;
}

class SyncBatcherTest : public testing::Test {
 protected:
  SyncBatcherTest() : folder_(fs::temp_directory_path() / ("skidlark-batch-" + std::to_string(getpid()))) {
    fs::remove_all(folder_);
  }
  ~SyncBatcherTest() override { fs::remove_all(folder_); }

  // Submits a request; the future holds its gems, or -1 when it failed.
  std::future<std::int64_t> submit(server::SyncBatcher& batcher, server::SyncRequest r) {
    auto promise = std::make_shared<std::promise<std::int64_t>>();
    auto result = promise->get_future();
    batcher.submit(std::move(r),
                   [promise](server::SyncResult s) { promise->set_value(s.error ? -1 : s.outcome->account.gems); });
    return result;
  }

  // The answer, or -2 when none came within seconds (a request left waiting for ever).
  static std::int64_t answer(std::future<std::int64_t>& f) {
    return f.wait_for(std::chrono::seconds(10)) == std::future_status::ready ? f.get() : -2;
  }

  fs::path folder_;
};

TEST_F(SyncBatcherTest, SyncsWaitingForACommitShareTheNextTransactionAndEachGetsItsOwnAnswer) {
  WatchedStore store(folder_);
  server::SyncBatcher batcher(store);
  std::vector<std::future<std::int64_t>> answers;
  answers.push_back(submit(batcher, sync(0, 1)));
  store.waitForBatch(1);  // the first batch holds the writer...
  for (int d = 1; d <= 20; ++d) answers.push_back(submit(batcher, sync(d, 1)));
  answers.push_back(submit(batcher, sync(5, 1)));  // ...while a retry of device 5 waits too
  store.open();
  std::multiset<std::int64_t> gems;
  for (auto& a : answers) gems.insert(answer(a));
  EXPECT_EQ(store.sizes, (std::vector<std::size_t>{1, 21}));
  // Each request is answered with the balance right after it; the retry repeats what it found.
  std::multiset<std::int64_t> expected;
  for (int g = 1; g <= 21; ++g) expected.insert(g);
  expected.insert(21);
  EXPECT_EQ(gems, expected);
  EXPECT_EQ(store.syncAll(std::vector{sync(99, 0)}).front().account.gems, 21);
}

TEST_F(SyncBatcherTest, AFailedBatchFailsEveryRequestInItAndWritesNone) {
  WatchedStore store(folder_);
  store.failing = 2;
  server::SyncBatcher batcher(store);
  auto first = submit(batcher, sync(0, 10));
  store.waitForBatch(1);
  std::vector<std::future<std::int64_t>> failed;
  for (int d = 1; d <= 5; ++d) failed.push_back(submit(batcher, sync(d, 100)));
  store.open();
  EXPECT_EQ(answer(first), 10);
  for (auto& f : failed) EXPECT_EQ(answer(f), -1);
  // The devices retry and are applied once each.
  for (int d = 1; d <= 5; ++d) {
    auto retry = submit(batcher, sync(d, 100));
    EXPECT_EQ(answer(retry), 10 + 100 * d);
  }
}

TEST_F(SyncBatcherTest, StoppingCommitsWhatIsQueuedAndRefusesWhatComesAfter) {
  WatchedStore store(folder_);
  server::SyncBatcher batcher(store);
  auto first = submit(batcher, sync(0, 1));
  store.waitForBatch(1);
  auto queued = submit(batcher, sync(1, 1));
  auto stopped = std::async(std::launch::async, [&] { batcher.stop(); });
  store.open();
  EXPECT_EQ(answer(first), 1);
  EXPECT_EQ(answer(queued), 2);
  stopped.get();
  auto late = submit(batcher, sync(2, 1));
  EXPECT_EQ(answer(late), -1);
}

}  // namespace
