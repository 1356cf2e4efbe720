// The player's record in the persistent store and the few operations that change it.
#include "meta/model/player_store.h"

#include <algorithm>
#include <cmath>

#include "meta/model/day_key.h"
#include "meta/model/reward_track.h"

namespace meta {
namespace {

template <class T>
bool holds(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// The record is loaded in the body because load needs `key` and `kv_`. It also sets
// `unreadAtLoad_`, and since `s` is declared before that flag, loading in the initializer list
// would let the flag's own initializer reset it afterwards.
PlayerStore::PlayerStore(platform::KeyValueStore& kv, const std::string& game, CoinCallback coins)
    : key("lumora.lm." + game), onCoins(std::move(coins)), kv_(kv), game_(game) {
  s = load();
}

// A missing key is a normal first start and gives the defaults. A store that throws gives the same
// defaults but raises `unreadAtLoad_`, which makes save merge before it writes. The result is
// returned and `s` is left alone.
PlayerState PlayerStore::load() {
  std::optional<std::string> text;
  try {
    text = kv_.get(key);
    unreadAtLoad_ = false;
  } catch (const platform::StoreError&) {
    unreadAtLoad_ = true;
    return {};
  }
  return text ? parsePlayerState(*text) : PlayerState{};
}

void PlayerStore::save() {
  try {
    if (unreadAtLoad_) {
      // The record could not be read at start: read it now rather than overwrite it with what
      // this run began from (the defaults), and keep what this run earned on top of it.
      if (auto text = kv_.get(key)) s = mergeOverStored(parsePlayerState(*text));
      // Cleared once the read has succeeded; if it throws, the flag stays up and nothing is
      // written. If the write below fails instead, `s` already holds the merged record, so the
      // next save must not add the stored amounts again.
      unreadAtLoad_ = false;
    }
    kv_.set(key, dumpJson(toJson(s)));
  } catch (const platform::StoreError&) {
    // The record stays in memory; the next save tries again.
  }
}

PlayerState PlayerStore::mergeOverStored(const PlayerState& stored) const {
  // This run started from the defaults, so every value in `s` is what the run added.
  PlayerState out = stored;
  out.gems = std::max<std::int64_t>(0, stored.gems + s.gems);
  // Not held at zero like the balance: a run that spent more than it gained has a negative `pend`.
  out.pend = stored.pend + s.pend;
  for (const auto& id : s.inv)
    if (!holds(out.inv, id)) out.inv.push_back(id);
  for (const auto& [slot, id] : s.eq) out.eq[slot] = id;
  // The default effect can't be told from an untouched setting, so the stored choice stays unless
  // this run picked something else.
  if (s.fx != PlayerState{}.fx) out.fx = s.fx;
  // Day keys order as text. If the stored record already has a gift for the same or a later day,
  // its daily state is kept whole. Otherwise the step moves on by the gifts of this run: stored
  // step 5 and 3 gifts give 8 % 7 = 1.
  if (s.daily.total > 0 && s.daily.last > stored.daily.last) {
    out.daily.last = s.daily.last;
    out.daily.step = static_cast<int>((stored.daily.step + s.daily.total) % 7);
    out.daily.total = stored.daily.total + s.daily.total;
  }
  for (const auto& [seasonKey, progress] : s.seasons) {
    // At the limit a new season is skipped, while seasons already stored are still merged.
    if (out.seasons.count(seasonKey) == 0 && out.seasons.size() >= kMaxSeasonRecords) continue;
    SeasonProgress& merged = out.seasons[seasonKey];
    merged.pts = std::min(kMaxAmount, merged.pts + progress.pts);
    mergeClaims(merged.free, progress.free);
    mergeClaims(merged.prem, progress.prem);
  }
  out.synced = stored.synced || s.synced;
  out.seq = std::max(stored.seq, s.seq);
  return out;
}

// Until a catalogue is set, look returns null and the inventory alone decides.
bool PlayerStore::owns(std::string_view id) const {
  if (std::find(s.inv.begin(), s.inv.end(), id) != s.inv.end()) return true;
  const Look* found = look(id);
  return found && ownedByEveryone(*found);
}

// Gems also raise `pend`, so the gain counts as unacknowledged by the server. Coins go to the
// callback and leave the record unchanged. The save at the end also writes what claim and
// claimDaily changed just before calling.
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
  // A negative amount is refused because subtracting it would add gems; zero passes.
  if (amount < 0 || s.gems < amount) return false;
  s.gems -= amount;
  s.pend -= amount;
  return true;
}

void PlayerStore::equip(const std::string& slot, const std::optional<std::string>& id) {
  if (id)
    s.eq[slot] = *id;
  else
    s.eq.erase(slot);
  save();
}

// A missing season is inserted with zero progress. The ordered map keeps its entries in a vector,
// so the reference lasts until another season is inserted or `s` is replaced.
SeasonProgress& PlayerStore::season(const std::string& seasonKey) { return s.seasons[seasonKey]; }

std::int64_t PlayerStore::addPoints(const std::string& seasonKey, double amount) {
  // Halves round up, so 2.5 adds 3; NaN and infinities add nothing.
  const double rounded = std::isfinite(amount) ? std::floor(amount + 0.5) : 0.0;
  // Clamped before the cast, since converting a double outside the integer's range is undefined.
  // Negative amounts become 0.
  const auto n = static_cast<std::int64_t>(std::clamp(rounded, 0.0, static_cast<double>(kMaxAmount)));
  SeasonProgress& p = season(seasonKey);
  p.pts = std::min(kMaxAmount, p.pts + n);
  // Copied before save, which may replace `s` with a merged record and leave `p` dangling.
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
    // Tiers are tested one by one, so the list need not be sorted by points. With 50 points and
    // thresholds 10, 25, 45 and 70, indices 0 to 2 qualify.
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
  const std::optional<Reward> reward = premium ? tier.premium : std::optional<Reward>(tier.free);
  if (!reward || holds(claimed, index)) return std::nullopt;
  // Marked before give, whose save then writes the claim and its reward together. `claimed` must
  // not be used after that call, as the save may replace `s`.
  claimed.push_back(index);
  give(*reward);
  return reward;
}

bool PlayerStore::dailyReady(std::int64_t nowMs) const { return s.daily.last != dayKey(nowMs); }

std::optional<Reward> PlayerStore::claimDaily(std::int64_t nowMs) {
  if (!dailyReady(nowMs)) return std::nullopt;
  // The step picks the gift before it advances: step 6 pays 60 gems and wraps to 0. Days without a
  // claim don't reset it.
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
    if (found && owns(id)) out.emplace_back(slot, found);
  }
  return out;
}

}  // namespace meta
