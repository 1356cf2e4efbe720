#include "race/ghost_store.h"

#include <cmath>

#include "platform/store/kv_store.h"
#include "platform/store/store_worker.h"

namespace race {

namespace {

// A ghost is the record's run when their times agree to well under a thousandth of a second.
constexpr double kSameRun = 1e-6;

}  // namespace

GhostStore::GhostStore(platform::KeyValueStore* store, platform::TaskQueue& tasks) : store_(store) {
  if (store_)
    worker_ = std::make_unique<platform::StoreWorker>(*store_, [&tasks](auto fn) { tasks.post(std::move(fn)); });
}

GhostStore::~GhostStore() { worker_.reset(); }

void GhostStore::load() {
  if (!store_) return;
  try {
    if (const auto text = store_->get(kTrialKey)) record_ = TrialRecord::parse(*text);
  } catch (const std::exception&) {
    // An unreadable store starts empty; a later write merges into what it holds.
  }
}

void GhostStore::chooseOpponent(Opponent opponent, std::optional<std::string> friendCode) {
  record_.opponent = opponent;
  if (friendCode) record_.friendCode = std::move(friendCode);
  writeRecord({}, std::nullopt);
}

bool GhostStore::offer(const std::string& circuit, double time, std::optional<Ghost> ghost) {
  const auto best = record_.bestOn(circuit);
  if (best && time >= *best) return false;
  record_.best[circuit] = time;
  if (ghost && ghost->time != time) ghost.reset();  // not this run's recording
  writeRecord(circuit, std::move(ghost));
  return true;
}

void GhostStore::writeRecord(const std::string& circuit, std::optional<Ghost> ghost) {
  if (!worker_) return;
  ++*writes_;
  worker_->run([mine = record_, circuit, ghost = std::move(ghost), writes = writes_,
                alive = std::weak_ptr<bool>(alive_),
                this](platform::KeyValueStore& kv) -> platform::StoreWorker::Continuation {
    // Encoding takes a few milliseconds, so it is done here rather than on the interface thread.
    const std::string text = ghost ? encodeGhost(*ghost) : std::string();
    std::optional<TrialRecord> written;
    bool storedGhost = false;
    try {
      kv.transaction([&](platform::KeyValueStore& tx) {
        TrialRecord stored;
        if (const auto t = tx.get(kTrialKey)) stored = TrialRecord::parse(*t);
        TrialRecord out = TrialRecord::merge(stored, mine);
        if (!text.empty()) {
          const auto before = stored.bestOn(circuit);
          // Another copy of the game may have stored a faster run meanwhile: it stays.
          if (!before || ghost->time < *before) {
            tx.set(ghostKey(circuit), text);
            storedGhost = true;
          }
        }
        tx.set(kTrialKey, out.toJson());
        written = std::move(out);
      });
    } catch (const std::exception&) {
      written.reset();  // the record in memory stands; the next write carries it
      storedGhost = false;
    }
    return [writes, alive, written = std::move(written), circuit, text = storedGhost ? text : std::string(), this] {
      --*writes;
      if (alive.expired() || !written) return;
      record_ = TrialRecord::merge(*written, record_);
      if (!text.empty() && kept_) kept_(circuit, text);
    };
  });
}

void GhostStore::loadGhost(const std::string& circuit, GhostDone done) {
  if (!worker_) {
    done(std::nullopt, GhostFault::none);
    return;
  }
  worker_->run([circuit, done = std::move(done), alive = std::weak_ptr<bool>(alive_)](
                   platform::KeyValueStore& kv) -> platform::StoreWorker::Continuation {
    std::optional<Ghost> ghost;
    GhostFault fault = GhostFault::none;
    try {
      const auto text = kv.get(ghostKey(circuit));
      const auto recordText = kv.get(kTrialKey);
      if (text) {
        ghost = decodeGhost(*text, &fault);
        const auto best = recordText ? TrialRecord::parse(*recordText).bestOn(circuit) : std::nullopt;
        if (ghost && (!best || std::fabs(*best - ghost->time) > kSameRun)) {
          ghost.reset();
          fault = GhostFault::timeMismatch;
        }
      }
    } catch (const std::exception&) {
      ghost.reset();
    }
    return [alive, done, ghost = std::move(ghost), fault]() mutable {
      if (!alive.expired()) done(std::move(ghost), fault);
    };
  });
}

}  // namespace race
