#include "race/save_keeper.h"

#include "platform/store/kv_store.h"
#include "platform/store/store_worker.h"

namespace race {

namespace {

// `mine` rebased onto a record that was written from `sent`: what changed since `sent` is kept.
template <typename Record>
Record rebase(const Record& written, const Record& mine, const Record& sent) {
  Record out = Record::merge(written, mine, sent);
  out.base = std::make_shared<const Record>(written);
  return out;
}

}  // namespace

// One write: the record as sent and, once the worker has run it, what was written. Only the
// worker touches `written` and `ok` until the continuation (or the keeper's last job) reads them.
template <typename Record>
struct RecordKeeper<Record>::Flight {
  Record sent;
  Record written;
  bool ok = false;
};

template <typename Record>
RecordKeeper<Record>::RecordKeeper(platform::KeyValueStore* store, platform::TaskQueue& tasks) : store_(store) {
  if (store_)
    worker_ = std::make_unique<platform::StoreWorker>(*store_, [&tasks](auto fn) { tasks.post(std::move(fn)); });
}

template <typename Record>
RecordKeeper<Record>::~RecordKeeper() {
  if (!worker_) return;
  if (live_ && (pending_ || failing_)) {
    // The last write owed: run after the one under way, onto what that one wrote.
    worker_->run(
        [flight = inFlight_, mine = *live_](platform::KeyValueStore& kv) -> platform::StoreWorker::Continuation {
          const Record record = flight && flight->ok ? rebase(flight->written, mine, flight->sent) : mine;
          try {
            record.writeMerged(kv);
          } catch (const std::exception&) {
            // Nothing more can be done at exit; the store is left as it was.
          }
          return {};
        });
  }
  worker_.reset();  // finishes what is queued
}

template <typename Record>
void RecordKeeper<Record>::save(Record& live) {
  live_ = &live;
  if (!worker_) return;
  if (inFlight_) {
    pending_ = true;
    return;
  }
  send();
}

template <typename Record>
void RecordKeeper<Record>::send() {
  auto flight = std::make_shared<Flight>();
  flight->sent = *live_;
  inFlight_ = flight;
  worker_->run([this, flight, alive = std::weak_ptr<bool>(alive_)](platform::KeyValueStore& kv) {
    try {
      flight->written = flight->sent.writeMerged(kv);
      flight->ok = true;
    } catch (const std::exception&) {
      flight->ok = false;
    }
    return [this, flight, alive] {
      if (!alive.expired()) landed(flight);
    };
  });
}

template <typename Record>
void RecordKeeper<Record>::landed(const std::shared_ptr<Flight>& flight) {
  inFlight_.reset();
  failing_ = !flight->ok;
  if (flight->ok) {
    Record next = rebase(flight->written, *live_, flight->sent);
    const bool changed = !(next == *live_);
    *live_ = std::move(next);
    if (changed && onChange_) onChange_();
  }
  if (pending_) {
    pending_ = false;
    send();
  }
}

template class RecordKeeper<GameSave>;
template class RecordKeeper<VariantSave>;

}  // namespace race
