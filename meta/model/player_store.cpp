// The player's record in the persistent store and the few operations that change it.
#include "meta/model/player_store.h"

#include <algorithm>
#include <cmath>

#include "meta/model/day_key.h"
#include "meta/model/player_merge.h"
#include "meta/model/reward_track.h"
#include "platform/store/keep_aside.h"

namespace meta {
namespace {

template <class T>
bool holds(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

namespace {

// Lays `mine`, changed since `base`, over the stored record in one transaction, keeping aside a
// stored text that does not read whole; what was written. Throws StoreError.
PlayerState writeMerged(platform::KeyValueStore& kv, const std::string& key, const std::string& asideKey,
                        const PlayerState& mine, const PlayerState& base) {
  // Reading, keeping aside and writing share one transaction, so no other copy can store something
  // in between that this write would then lose. With nothing stored yet, the changes are laid over
  // the defaults.
  PlayerState written;
  kv.transaction([&](platform::KeyValueStore& t) {
    const std::optional<std::string> text = t.get(key);
    if (text && !readsWhole(*text)) platform::keepAside(t, asideKey, *text);
    written = mergePlayerStates(text ? parsePlayerState(*text) : PlayerState{}, mine, base);
    t.set(key, dumpJson(toJson(written)));
  });
  return written;
}

}  // namespace

// One write: the record as sent and the base it was taken against, and, once the worker has run
// it, what was written. Only the worker touches `written` and `ok` until the continuation (or the
// store's last job) reads them.
struct PlayerStore::Flight {
  PlayerState sent;
  PlayerState base;
  PlayerState written;
  bool ok = false;
};

PlayerStore::PlayerStore(platform::KeyValueStore& kv, const std::string& game, CoinCallback coins,
                         platform::StoreWorker* writer)
    : key("lumora.lm." + game),
      unreadableKey("skidlark.meta." + game + ".unreadable"),
      onCoins(std::move(coins)),
      kv_(kv),
      writer_(writer),
      game_(game) {
  // Runs in the body because load needs `key` and `kv_` and may set `failing_`. `s` and `base_`
  // start equal, so the first save carries only what changed afterwards.
  s = load();
  base_ = PlayerState(s);  // nlohmann's ordered map copies by construction only
}

PlayerStore::~PlayerStore() {
  // With nothing pending, a write under way already carries the last save. The job below captures
  // copies, since it may run after this object is gone.
  if (!pending_ && !failing_) return;
  // The last write owed: after the one under way, this run's changes since what that one sent
  // (or, when it failed, since `base_`) laid over what is stored then.
  run([flight = inFlight_, mine = s, base = base_, key = key,
       aside = unreadableKey](platform::KeyValueStore& kv) -> platform::StoreWorker::Continuation {
    try {
      // If the write under way stored 110 gems from a base of 100 and `s` now has 115, measuring
      // from `sent` adds 5 and gives 115. Measuring from `base` would add 15 and give 125.
      writeMerged(kv, key, aside, mine, flight && flight->ok ? flight->sent : base);
    } catch (const platform::StoreError&) {
      // Nothing more can be done at exit; the store is left as it was.
    }
    return {};
  });
}

PlayerState PlayerStore::load() {
  std::optional<std::string> text;
  try {
    text = kv_.get(key);
  } catch (const platform::StoreError&) {
    // Marks a write as owed, so the destructor tries one even if nothing calls save. A missing key
    // is not a failure and simply yields the defaults.
    failing_ = true;
    return {};
  }
  return text ? parsePlayerState(*text) : PlayerState{};
}

void PlayerStore::refresh() {
  // The flight holds its own copy of the old base, and landed will replace both `s` and `base_`
  // from its result.
  if (inFlight_) return;
  PlayerState stored;
  try {
    const std::optional<std::string> text = kv_.get(key);
    if (!text || !readsWhole(*text)) return;
    stored = parsePlayerState(*text);
  } catch (const platform::StoreError&) {
    return;
  }
  // The merge has to use the old `base_` before it is replaced. With base 100, `s` 105 and stored
  // 130, `s` becomes 135 and `base_` 130, so the unsaved 5 is still owed to the next write.
  s = mergePlayerStates(stored, s, base_);
  base_ = std::move(stored);
}

void PlayerStore::onUnsaved(std::function<void()> fn) {
  onUnsaved_ = std::move(fn);
  if (failing_ && onUnsaved_) onUnsaved_();
}

void PlayerStore::run(platform::StoreWorker::Job job) { platform::StoreWorker::runOn(writer_, kv_, std::move(job)); }

void PlayerStore::save() {
  if (inFlight_) {
    pending_ = true;
    return;
  }
  send();
}

void PlayerStore::send() {
  // A snapshot: later changes to `s` are not part of this write and are told apart in landed by
  // comparing with `sent`.
  auto flight = std::make_shared<Flight>(Flight{s, base_, {}, false});
  // Set before run, because without a worker the write can land before run returns. Set
  // afterwards, it would undo the reset in landed and every later save would wait forever.
  inFlight_ = flight;
  run([this, flight, key = key, aside = unreadableKey,
       alive = std::weak_ptr<bool>(alive_)](platform::KeyValueStore& kv) -> platform::StoreWorker::Continuation {
    try {
      flight->written = writeMerged(kv, key, aside, flight->sent, flight->base);
      flight->ok = true;
    } catch (const platform::StoreError&) {
      flight->ok = false;
    }
    // The job itself works only on captured copies and the flight; `this` is used here alone, and
    // only after `alive` shows that the store still exists.
    return [this, flight, alive] {
      if (!alive.expired()) landed(flight);
    };
  });
}

void PlayerStore::landed(const std::shared_ptr<Flight>& flight) {
  inFlight_.reset();
  failing_ = !flight->ok;
  if (flight->ok) {
    // Measured from `sent`, so only changes made during the write are added: sent 110, written 140
    // and `s` 112 give 142. After a failure `base_` stays as it was, and the next write carries
    // everything again.
    s = mergePlayerStates(flight->written, s, flight->sent);
    base_ = PlayerState(flight->written);
  } else if (onUnsaved_) {
    onUnsaved_();
  }
  if (pending_) {
    // Cleared before send, which may land at once and would otherwise find the flag still set and
    // send again without end.
    pending_ = false;
    send();
  }
}

// The inventory is asked first, so an obtained look counts as owned even when the catalogue does
// not know it.
bool PlayerStore::owns(std::string_view id) const {
  if (std::find(s.inv.begin(), s.inv.end(), id) != s.inv.end()) return true;
  const Look* found = look(id);
  return found && ownedByEveryone(*found);
}

// Gems move `pend` by the same amount so the server can be told of the change. Coins are not part
// of this record and go to the callback only.
void PlayerStore::give(const Reward& reward) {
  switch (reward.kind) {
    case RewardKind::gems:
      s.gems += reward.amount;
      s.pend += reward.amount;
      break;
    case RewardKind::coins:
      if (onCoins) onCoins(reward.amount);
      break;
    case RewardKind::item:
      if (!owns(reward.item)) s.inv.push_back(reward.item);
      break;
  }
  // Needed for coins too: claim and claimDaily have already marked the reward as taken and rely on
  // this save to store it.
  save();
}

bool PlayerStore::spend(std::int64_t amount) {
  if (!takeGems(amount)) return false;
  save();
  return true;
}

bool PlayerStore::purchase(const std::string& id, std::int64_t price) {
  if (!takeGems(price)) return false;
  if (!owns(id)) s.inv.push_back(id);
  save();
  return true;
}

bool PlayerStore::takeGems(std::int64_t amount) {
  // A negative amount is refused because subtracting it would raise the balance.
  if (amount < 0 || s.gems < amount) return false;
  s.gems -= amount;
  s.pend -= amount;
  return true;
}

// Without an id the slot is emptied. Ownership is not checked here; equippedLooks filters on it
// later.
void PlayerStore::equip(const std::string& slot, const std::optional<std::string>& id) {
  if (id)
    s.eq[slot] = *id;
  else
    s.eq.erase(slot);
  save();
}

// Creates an empty record for an unknown key. The reference does not last: adding another season
// can move the records, and a landing write replaces `s` altogether.
SeasonProgress& PlayerStore::season(const std::string& seasonKey) { return s.seasons[seasonKey]; }

std::int64_t PlayerStore::addPoints(const std::string& seasonKey, double amount) {
  // Rounds halves up, so 2.5 counts as 3; NaN and infinities count as 0, and the clamp below turns
  // negative amounts into 0.
  const double rounded = std::isfinite(amount) ? std::floor(amount + 0.5) : 0.0;
  const auto n = static_cast<std::int64_t>(std::clamp(rounded, 0.0, static_cast<double>(kMaxAmount)));
  SeasonProgress& p = season(seasonKey);
  p.pts = std::min(kMaxAmount, p.pts + n);
  // Read before save, since without a worker the write can land inside it and replace the record
  // `p` refers to.
  const auto total = p.pts;
  save();
  return total;
}

std::vector<ClaimableReward> PlayerStore::claimable(const std::string& seasonKey,
                                                    const std::vector<RewardTier>& tiers) {
  const SeasonProgress& p = season(seasonKey);
  std::vector<ClaimableReward> out;
  for (std::size_t k = 0; k < tiers.size(); ++k) {
    const int i = static_cast<int>(k);
    // Skips rather than stops, so the tiers need not be sorted by points. A reached tier can give
    // two entries, one for each column.
    if (p.pts < tiers[k].pts) continue;
    if (!holds(p.free, i)) out.push_back({i, false});
    if (tiers[k].premium && !holds(p.prem, i)) out.push_back({i, true});
  }
  return out;
}

std::optional<Reward> PlayerStore::claim(const std::string& seasonKey, const std::vector<RewardTier>& tiers, int index,
                                         bool premium) {
  if (index < 0 || static_cast<std::size_t>(index) >= tiers.size()) return std::nullopt;
  const RewardTier& tier = tiers[static_cast<std::size_t>(index)];
  SeasonProgress& p = season(seasonKey);
  if (p.pts < tier.pts) return std::nullopt;
  std::vector<int>& claimed = premium ? p.prem : p.free;
  std::optional<Reward> reward = premium ? tier.premium : std::optional<Reward>(tier.free);
  if (!reward || holds(claimed, index)) return std::nullopt;
  // Recorded before give so that one save stores the claim and its reward together. `claimed` must
  // not be used after that call, for the same reason as in addPoints.
  claimed.push_back(index);
  give(*reward);
  return reward;
}

bool PlayerStore::dailyReady(std::int64_t nowMs) const { return s.daily.last != dayKey(nowMs); }

std::optional<Reward> PlayerStore::claimDaily(std::int64_t nowMs) {
  if (!dailyReady(nowMs)) return std::nullopt;
  // The gift is taken at the current step before it advances; after step 6 the next gift is step 0
  // again.
  const Reward reward = Reward::ofGems(kDailyGifts[static_cast<std::size_t>(s.daily.step % 7)]);
  s.daily.last = dayKey(nowMs);
  s.daily.step = (s.daily.step + 1) % 7;
  s.daily.total += 1;
  give(reward);
  return reward;
}

std::vector<std::pair<std::string, const Look*>> PlayerStore::equippedLooks() const {
  std::vector<std::pair<std::string, const Look*>> out;
  for (const auto& [slot, id] : s.eq) {
    if (slot == "fx") continue;
    const Look* found = look(id);
    // A look that is unknown or not owned is only left out of the result; its entry in `s.eq`
    // remains.
    if (found && owns(id)) out.emplace_back(slot, found);
  }
  return out;
}

}  // namespace meta
