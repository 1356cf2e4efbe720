/*
 * Three-way merge that lays the difference between `base` and `mine` over a copy of `stored`,
 * leaving its arguments untouched. mergePlayerStates takes the fields in turn, leaving the daily
 * record to mergeDaily and the tier lists to mergeClaims. The result is right only if `base` is
 * the state `mine` grew from: with an older base, gems already stored would be added a second
 * time.
 */
#include "meta/model/player_merge.h"

#include <algorithm>

namespace meta {
namespace {

std::int64_t bounded(std::int64_t value, std::int64_t low) { return std::clamp(value, low, kMaxAmount); }

DailyState mergeDaily(const DailyState& stored, const DailyState& mine, const DailyState& base) {
  // Day keys are compared as text, so this relies on them sorting by date. On equal days the
  // stored claim stands and `total` does not rise twice.
  if (mine == base || mine.last <= stored.last) return stored;  // nothing newer from this run
  if (stored == base) return mine;                              // nobody else claimed meanwhile
  const std::int64_t claims = mine.total - base.total;
  DailyState out = mine;
  out.total = bounded(stored.total + claims, 0);
  // With stored step 6 and two claims, (6 + 2) % 7 gives 1. Adding 7 before the second % keeps the
  // index in 0 to 6 when `claims` is negative.
  out.step = static_cast<int>(((stored.step + claims) % 7 + 7) % 7);
  return out;
}

}  // namespace

PlayerState mergePlayerStates(const PlayerState& stored, const PlayerState& mine, const PlayerState& base) {
  PlayerState out = stored;
  out.gems = bounded(stored.gems + (mine.gems - base.gems), 0);
  out.pend = bounded(stored.pend + (mine.pend - base.pend), -kMaxAmount);

  for (const auto& id : mine.inv)
    if (out.inv.size() < kMaxInventory && std::find(out.inv.begin(), out.inv.end(), id) == out.inv.end())
      out.inv.push_back(id);

  // Erasing comes first so that a slot freed here makes room under kMaxSlots below.
  for (const auto& [slot, id] : base.eq)
    if (mine.eq.count(slot) == 0) out.eq.erase(slot);
  for (const auto& [slot, id] : mine.eq) {
    const auto before = base.eq.find(slot);
    if (before != base.eq.end() && before->second == id) continue;
    if (out.eq.count(slot) == 0 && out.eq.size() >= kMaxSlots) continue;
    out.eq[slot] = id;
  }
  if (mine.fx != base.fx) out.fx = mine.fx;

  out.daily = mergeDaily(stored.daily, mine.daily, base.daily);

  for (const auto& [key, progress] : mine.seasons) {
    const auto before = base.seasons.find(key);
    const SeasonProgress fresh;
    const SeasonProgress& from = before != base.seasons.end() ? before->second : fresh;
    if (progress == from) continue;
    if (out.seasons.count(key) == 0 && out.seasons.size() >= kMaxSeasonRecords) continue;
    // Must be asked before operator[] below creates the record.
    const bool isNew = out.seasons.count(key) == 0;
    SeasonProgress& merged = out.seasons[key];
    if (isNew) merged.extra = progress.extra;
    const std::int64_t added = std::max<std::int64_t>(0, progress.pts - from.pts);
    // From 100 points at base, 130 here and 120 stored, 30 were added and the result is max(130,
    // 150) = 150.
    merged.pts = std::min(kMaxAmount, std::max(progress.pts, merged.pts + added));
    mergeClaims(merged.free, progress.free);
    mergeClaims(merged.prem, progress.prem);
  }

  for (const auto& [name, field] : mine.extra.items())
    if (!base.extra.contains(name) || base.extra[name] != field) out.extra[name] = field;

  out.synced = stored.synced || mine.synced;
  out.seq = std::max(stored.seq, mine.seq);
  return out;
}

}  // namespace meta
