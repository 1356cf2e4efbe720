// The player's record for one game in the persistent store, and the operations that change it.
//
// Every change saves at once (except `season`, which only makes sure a record exists). A store
// that cannot be written keeps the record in memory for this run. A store that could not be read
// at start is never overwritten with the defaults: the first save reads it again and lays what
// this run earned over what was stored.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "meta/looks/look.h"
#include "meta/model/player_state.h"
#include "meta/model/reward.h"
#include "platform/store/kv_store.h"

namespace meta {

// The catalogue look with an id, or null.
using LookLookup = std::function<const Look*(std::string_view id)>;

class PlayerStore {
 public:
  using CoinCallback = std::function<void(std::int64_t amount)>;

  // Loads the record of `game` at once.
  PlayerStore(platform::KeyValueStore& kv, const std::string& game, CoinCallback onCoins = {});

  PlayerState load();
  void save();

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
  CoinCallback onCoins;

 private:
  PlayerState mergeOverStored(const PlayerState& stored) const;
  // Lowers the balance (and the unsynced amount) in memory only; false when it is short.
  bool takeGems(std::int64_t amount);

  platform::KeyValueStore& kv_;
  std::string game_;
  LookLookup catalogue_;
  bool unreadAtLoad_ = false;  // the store failed when the record was read
};

}  // namespace meta
