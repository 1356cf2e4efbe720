// The merge rules of a sync.
#include "server/sync_merge.h"

#include <algorithm>

namespace server {

namespace {

// With 5 as the last seq, a plain request at 5 is a repeat and one at 6 is new. A join at 1 is new
// there too, but a repeat if the last request applied was itself a join at 1.
bool isRepeat(const DeviceSequence& device, const SyncRequest& request) {
  if (!device.known) return false;
  if (request.join) return request.seq == 1 && device.seq == 1 && device.joined;
  return request.seq <= device.seq;
}

template <typename T>
void appendMissing(std::vector<T>& into, const std::vector<T>& from, std::size_t cap) {
  // Keeps the existing order and also drops duplicates within `from`.
  for (const T& v : from) {
    if (into.size() >= cap) return;
    if (std::find(into.begin(), into.end(), v) == into.end()) into.push_back(v);
  }
}

void mergeSeasons(AccountProgress& account, const AccountProgress& incoming) {
  for (const auto& [key, theirs] : incoming.seasons) {
    auto it = std::find_if(account.seasons.begin(), account.seasons.end(),
                           [&](const auto& entry) { return entry.first == key; });
    if (it == account.seasons.end()) {
      // Goes on rather than stops, since later keys may match seasons the account already has.
      if (account.seasons.size() >= kMaxSeasons) continue;
      account.seasons.emplace_back(key, SeasonProgress{});
      // The append may have moved the elements, so the iterator is taken afresh.
      it = std::prev(account.seasons.end());
    }
    SeasonProgress& ours = it->second;
    ours.pts = std::max(ours.pts, theirs.pts);
    appendMissing(ours.free, theirs.free, kMaxTierIndices);
    appendMissing(ours.prem, theirs.prem, kMaxTierIndices);
  }
}

}  // namespace

bool applySync(AccountProgress& account, DeviceSequence& device, const SyncRequest& request) {
  if (isRepeat(device, request)) return false;
  account.gems = std::max<std::int64_t>(0, account.gems + request.delta);
  appendMissing(account.inv, request.progress.inv, kMaxLooks);
  mergeSeasons(account, request.progress);
  // YYYY-MM-DD sorts as text in date order, and an empty day sorts before any other. On equal days
  // the account keeps its own streak.
  if (request.progress.daily.last > account.daily.last) account.daily = request.progress.daily;
  // Stores the seq even when it is lower, so a join at 1 after 7 makes 2 the next new one.
  device = {true, request.seq, request.join};
  return true;
}

}  // namespace server
