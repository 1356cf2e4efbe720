// Keeps the time trial's record and the ghost of each circuit's best run in the store, off the
// interface thread.
//
// The record (TrialRecord) is read once at start-up and then lives in memory, where the screens
// read medals and times. A faster run is taken into it at once; its ghost is encoded and written
// by a store worker in one transaction with the record, which is merged with what is stored, so
// two copies of the game keep the better run of the two and a ghost always matches its time.
// A ghost is read back by the worker too; one that fails to decode or does not match its record
// is dropped alone: the record and every other ghost stand.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/task_queue.h"
#include "race/ghost.h"
#include "race/ghost_codec.h"
#include "race/trial_record.h"

namespace platform {
class KeyValueStore;
class StoreWorker;
}  // namespace platform

namespace race {

class GhostStore {
 public:
  // `store` may be null: records live in memory only and no ghost is kept.
  GhostStore(platform::KeyValueStore* store, platform::TaskQueue& tasks);
  // Finishes the writes under way.
  ~GhostStore();
  GhostStore(const GhostStore&) = delete;
  GhostStore& operator=(const GhostStore&) = delete;

  // Reads the record; a missing or damaged one starts empty.
  void load();
  const TrialRecord& record() const { return record_; }

  // The player's choice of opponent (and of the friend raced), written at once.
  void chooseOpponent(Opponent opponent, std::optional<std::string> friendCode = std::nullopt);

  // A finished run of `time` on `circuit`: when it beats the record (or there is none) it becomes
  // the record and its recording (if any) the circuit's ghost, and true is returned.
  bool offer(const std::string& circuit, double time, std::optional<Ghost> ghost);

  // The circuit's stored ghost, or nothing (none stored, damaged, or not the record's run);
  // `done` runs on the interface thread. `fault` tells why one was dropped.
  using GhostDone = std::function<void(std::optional<Ghost> ghost, GhostFault fault)>;
  void loadGhost(const std::string& circuit, GhostDone done);

  // Writes are queued or under way.
  bool busy() const { return *writes_ > 0; }

  // Runs on the interface thread after a run's ghost was stored, with its stored text.
  using Kept = std::function<void(const std::string& circuit, const std::string& text)>;
  void onKept(Kept fn) { kept_ = std::move(fn); }

 private:
  void writeRecord(const std::string& circuit, std::optional<Ghost> ghost);

  platform::KeyValueStore* store_;
  TrialRecord record_;
  Kept kept_;
  std::shared_ptr<int> writes_ = std::make_shared<int>(0);
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::unique_ptr<platform::StoreWorker> worker_;  // last: it goes first, finishing its jobs
};

}  // namespace race
