// The layer's store writes are all made by its store worker, never on the interface thread, so a
// lock held by another copy of the game can hold up no frame.
#include <chrono>
#include <mutex>
#include <thread>

#include "panel_rig.h"

namespace meta::testing {
namespace {

// Handles on one memory store that note the thread of every write. `openAnother` gives a further
// handle, as a store file does, so the worker gets one of its own and runs on its thread.
class ThreadNotingStore final : public platform::KeyValueStore {
 public:
  struct Shared {
    platform::MemoryStore& values;
    std::recursive_mutex mutex;
    std::vector<std::thread::id> writers;
  };
  explicit ThreadNotingStore(Shared& shared) : shared_(shared) {}

  std::optional<std::string> get(const std::string& key) override {
    std::lock_guard lock(shared_.mutex);
    return shared_.values.get(key);
  }
  void set(const std::string& key, const std::string& value) override {
    std::lock_guard lock(shared_.mutex);
    shared_.writers.push_back(std::this_thread::get_id());
    shared_.values.set(key, value);
  }
  void remove(const std::string& key) override {
    std::lock_guard lock(shared_.mutex);
    shared_.writers.push_back(std::this_thread::get_id());
    shared_.values.remove(key);
  }
  std::vector<std::string> keys() override {
    std::lock_guard lock(shared_.mutex);
    return shared_.values.keys();
  }
  void transaction(const std::function<void(KeyValueStore&)>& body) override {
    std::lock_guard lock(shared_.mutex);
    body(*this);
  }
  std::unique_ptr<KeyValueStore> openAnother() override { return std::make_unique<ThreadNotingStore>(shared_); }

 private:
  Shared& shared_;
};

class StoreThread : public PanelRig {
 protected:
  // Runs what the worker hands back until the record's writes are done and `also` holds (bounded).
  void settle(const std::function<bool()>& also = [] { return true; }) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      tasks.runUntilIdle();
    } while ((panel->store->busy() || !also()) && std::chrono::steady_clock::now() < deadline);
  }

  ThreadNotingStore::Shared shared{kv, {}, {}};
  ThreadNotingStore noting{shared};
};

TEST_F(StoreThread, EveryWriteOfThePlayersRecordIsMadeByTheWorker) {
  storeInUse = &noting;
  start("2027-01-20");
  act("take-daily");
  settle();
  panel->points(30);
  settle();
  setGems(300);
  settle();
  act("buy", "aurora-kart");
  settle();
  act("unequip", "kart");
  act("fx", "off");
  settle();
  const PlayerState saved = parsePlayerState(kv.values.at("lumora.lm.skidlark"));
  EXPECT_EQ(saved.inv, std::vector<std::string>{"aurora-kart"});
  EXPECT_EQ(saved.fx, "off");
  EXPECT_EQ(saved.seasons.at("winter-2026").pts, 35);  // the daily gift's 5 and 30 from play
  EXPECT_GE(shared.writers.size(), 4u);
  for (const auto& writer : shared.writers) EXPECT_NE(writer, std::this_thread::get_id());
}

}  // namespace
}  // namespace meta::testing
