// Writes a saved record (the GameSave, the VariantSave) without ever holding up a frame.
//
// Each `save` hands a copy of the live record to a store worker, which merges it into what is
// stored in one transaction (the record's `writeMerged`). One write is under way at a time; saves
// asked for meanwhile are folded into one more write when it lands. When a write lands, the live
// record takes in what the store held (records another copy of the game stored, or the player's
// real record when the start-up read failed) and keeps every change made since. A write that
// fails leaves the live record as it is; the next save writes it all, and one last attempt is
// made when the keeper goes away, so a store that recovers during the run loses nothing.
#pragma once

#include <functional>
#include <memory>

#include "platform/app/task_queue.h"
#include "race/game_save.h"
#include "race/variant_save.h"

namespace platform {
class KeyValueStore;
class StoreWorker;
}  // namespace platform

namespace race {

template <typename Record>
class RecordKeeper {
 public:
  // `store` may be null (nothing is written). The task queue carries results back.
  RecordKeeper(platform::KeyValueStore* store, platform::TaskQueue& tasks);
  // Waits for the write under way and makes the last one still owed.
  ~RecordKeeper();
  RecordKeeper(const RecordKeeper&) = delete;
  RecordKeeper& operator=(const RecordKeeper&) = delete;

  // Writes `live`, which must outlive the keeper. `onChange` runs on the interface thread when a
  // landed write changed what `live` holds.
  void save(Record& live);
  void onChange(std::function<void()> fn) { onChange_ = std::move(fn); }

  // A write is under way or owed.
  bool busy() const { return inFlight_ != nullptr || pending_; }
  // The last write that finished failed, and nothing has been written since.
  bool failing() const { return failing_; }

 private:
  struct Flight;

  void send();
  void landed(const std::shared_ptr<Flight>& flight);

  platform::KeyValueStore* store_;
  std::unique_ptr<platform::StoreWorker> worker_;
  std::function<void()> onChange_;
  Record* live_ = nullptr;
  std::shared_ptr<Flight> inFlight_;
  bool pending_ = false;
  bool failing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

using SaveKeeper = RecordKeeper<GameSave>;
using VariantKeeper = RecordKeeper<VariantSave>;

}  // namespace race
