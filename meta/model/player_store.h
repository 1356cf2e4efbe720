// The player's record for one game in the persistent store, and the operations that change it.
//
// Every change saves at once (except `season`, which only makes sure a record exists). A save
// never waits on the store: it hands the record to the store worker, which merges this run's
// changes into what is stored in one transaction (mergePlayerStates), so a second copy of the
// game on the same data folder loses nothing and a lock held elsewhere holds up no frame. One
// write is under way at a time; saves asked for meanwhile are folded into one more write when it
// lands. When a write lands, `s` takes in what the store held and keeps every change made since.
//
// A store that cannot be written keeps the record in memory, and the next save tries again with
// everything this run changed; so does a store that could not be read at start, which is never
// overwritten with the defaults. A stored text that does not read whole is kept aside under
// `unreadableKey` before the first write replaces it. `onUnsaved` hears of each failed write (and
// of a failed start-up read); the last write owed is made when the store goes away.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "meta/looks/look.h"
#include "meta/model/player_state.h"
#include "meta/model/reward.h"
#include "platform/store/kv_store.h"
#include "platform/store/store_worker.h"

namespace meta {

// The catalogue look with an id, or null.
using LookLookup = std::function<const Look*(std::string_view id)>;

class PlayerStore {
 public:
  using CoinCallback = std::function<void(std::int64_t amount)>;

  // Loads the record of `game` at once. Saves go through `writer`; without one (tests, tools)
  // they are made at once on the caller's thread.
  PlayerStore(platform::KeyValueStore& kv, const std::string& game, CoinCallback onCoins = {},
              platform::StoreWorker* writer = nullptr);
  // Makes the last write still owed, after the one under way.
  ~PlayerStore();
  PlayerStore(const PlayerStore&) = delete;
  PlayerStore& operator=(const PlayerStore&) = delete;

  PlayerState load();
  void save();

  // Takes in what another copy of the game stored since this run last read or wrote the record,
  // keeping this run's own changes: a read, which waits on no other copy's write. Nothing happens
  // while a write is under way (its landing does the same) or when the stored record cannot be read.
  void refresh();

  // Runs on the interface thread after a write failed, and at once when the start-up read did.
  void onUnsaved(std::function<void()> fn);
  // The last write failed (or the start-up read did) and nothing has been stored since.
  bool failing() const { return failing_; }
  // A write is under way or owed.
  bool busy() const { return inFlight_ != nullptr || pending_; }

  // The catalogue used by `owns` (and so by `give`); looks of style deluxe and supporter belong
  // to every player.
  void setCatalogue(LookLookup lookup) { catalogue_ = std::move(lookup); }
  bool owns(std::string_view id) const;
  // The catalogue look with that id, or null.
  const Look* look(std::string_view id) const { return catalogue_ ? catalogue_(id) : nullptr; }
  const std::string& game() const { return game_; }

  void give(const Reward& reward);
  bool spend(std::int64_t amount);
  // Takes `price` gems and adds the look to the inventory in one save, so the stored record
  // never holds the payment without the look; false, changing nothing, when the balance is short.
  bool purchase(const std::string& id, std::int64_t price);
  void equip(const std::string& slot, const std::optional<std::string>& id);

  SeasonProgress& season(const std::string& key);
  std::int64_t addPoints(const std::string& key, double amount);
  std::vector<ClaimableReward> claimable(const std::string& key, const std::vector<RewardTier>& tiers);
  std::optional<Reward> claim(const std::string& key, const std::vector<RewardTier>& tiers, int index, bool premium);

  // `nowMs` is wall-clock milliseconds; the day is the local calendar day.
  bool dailyReady(std::int64_t nowMs) const;
  std::optional<Reward> claimDaily(std::int64_t nowMs);

  // The equipped looks of game slots that the catalogue holds and the player owns, in `eq`
  // order: what is handed to the game at start and after a sync.
  std::vector<std::pair<std::string, const Look*>> equippedLooks() const;

  PlayerState s;
  std::string key;
  std::string unreadableKey;
  CoinCallback onCoins;

 private:
  struct Flight;

  // Lowers the balance (and the unsynced amount) in memory only; false when it is short.
  bool takeGems(std::int64_t amount);
  void send();
  void landed(const std::shared_ptr<Flight>& flight);
  void run(platform::StoreWorker::Job job);

  platform::KeyValueStore& kv_;
  platform::StoreWorker* writer_;
  std::string game_;
  LookLookup catalogue_;
  // The record as this run last read or wrote it: what `s` has changed since is this run's own.
  // The defaults when the start-up read failed, since `s` then began from them.
  PlayerState base_;
  std::shared_ptr<Flight> inFlight_;
  bool pending_ = false;
  bool failing_ = false;
  std::function<void()> onUnsaved_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace meta
