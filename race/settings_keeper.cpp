// The settings' one read and their folded writes.
#include "race/settings_keeper.h"

#include "platform/store/kv_store.h"
#include "platform/store/store_worker.h"

namespace race {

SettingsKeeper::SettingsKeeper(platform::KeyValueStore* store, platform::TaskQueue& tasks) : store_(store) {
  if (store_)
    worker_ = std::make_unique<platform::StoreWorker>(*store_, [&tasks](auto fn) { tasks.post(std::move(fn)); });
}

SettingsKeeper::~SettingsKeeper() {
  *alive_ = false;
  // A change folded behind a running write is only noted in owed_, so it is queued here, before
  // the reset below drains the worker.
  if (worker_ && owed_) {
    owed_ = false;
    send();
  }
  worker_.reset();  // finishes what is queued
}

GameSettings SettingsKeeper::load() {
  if (!store_) return {};
  try {
    const auto text = store_->get(kSettingsKey);
    return text ? GameSettings::parse(*text) : GameSettings{};
  } catch (const platform::StoreError&) {
    return {};
  }
}

void SettingsKeeper::save(const GameSettings& settings) {
  if (!worker_) return;
  latest_ = settings.toJson();
  // Saves A, B and C arriving during one write leave only C in latest_, and a single follow-up
  // write covers them.
  if (inFlight_) {
    owed_ = true;
    return;
  }
  send();
}

void SettingsKeeper::send() {
  inFlight_ = true;
  // The text is copied into the job, so a later save() can replace latest_ while this one is still
  // being written.
  worker_->run([text = latest_, alive = std::weak_ptr<bool>(alive_),
                this](platform::KeyValueStore& kv) -> platform::StoreWorker::Continuation {
    try {
      kv.set(kSettingsKey, text);
    } catch (const platform::StoreError&) {
      // Kept for this run; the next change writes again.
    }
    return [alive, this] {
      // This can come out of the task queue after the keeper is gone, so the flag is tested before
      // a member is touched.
      if (alive.expired() || !*alive.lock()) return;
      inFlight_ = false;
      if (owed_) {
        owed_ = false;
        send();
      }
    };
  });
}

}  // namespace race
