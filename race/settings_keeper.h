// Reads the settings once at start-up and writes them off the interface thread as they change.
// Changes that come while a write is under way (a slider being dragged) fold into one more
// write when it lands, and the last one still owed is made when the keeper goes away. A store
// that cannot be read gives the defaults; one that cannot be written keeps the settings in
// effect for this run.
#pragma once

#include <memory>
#include <string>

#include "platform/app/task_queue.h"
#include "race/game_settings.h"

namespace platform {
class KeyValueStore;
class StoreWorker;
}  // namespace platform

namespace race {

class SettingsKeeper {
 public:
  // `store` may be null (nothing is read or written).
  SettingsKeeper(platform::KeyValueStore* store, platform::TaskQueue& tasks);
  ~SettingsKeeper();
  SettingsKeeper(const SettingsKeeper&) = delete;
  SettingsKeeper& operator=(const SettingsKeeper&) = delete;

  GameSettings load();
  void save(const GameSettings& settings);
  bool busy() const { return inFlight_ || owed_; }

 private:
  void send();

  platform::KeyValueStore* store_;
  std::unique_ptr<platform::StoreWorker> worker_;
  std::string latest_;
  bool inFlight_ = false;
  bool owed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace race
