// The merge rules of a sync.
#include "server/sync_merge.h"

#include <algorithm>

namespace server {

namespace {

bool holds(const std::vector<std::string>& tokens, const std::string& token) {
  return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

bool knownJoin(const DeviceSequence& device, const std::string& token) {
  return !token.empty() && holds(device.joins, token);
}

// Tokens go in at the back and the oldest leaves from the front, so a list within kRememberedJoins
// stays within it: a 17th token pushes out the first.
void remember(std::vector<std::string>& tokens, const std::string& token) {
  tokens.push_back(token);
  if (tokens.size() > kRememberedJoins) tokens.erase(tokens.begin());
}

// A token new to the device names its latest join: the one just applied, or its retry.
void rememberJoin(DeviceSequence& device, const std::string& token) {
  if (token.empty() || knownJoin(device, token)) return;
  remember(device.joins, token);
  remember(device.epoch, token);
}

bool isRepeat(const DeviceSequence& device, const SyncRequest& request) {
  // A device with no stored sequence has no last seq to compare with, so its first request is
  // taken as new whatever its seq.
  if (!device.known) return false;
  // A join again at the seq of the join just applied is its retry (the game joins at seq 1).
  if (request.join) return (device.joined && request.seq == device.seq) || knownJoin(device, request.joinToken);
  // With epoch {b} and seq 2, a plain request carrying a at seq 9 stops here, although 9 is above
  // 2.
  if (!device.epoch.empty() && !holds(device.epoch, request.joinToken)) return true;
  return request.seq <= device.seq;
}

template <typename T>
void appendMissing(std::vector<T>& into, const std::vector<T>& from, std::size_t cap) {
  for (const T& v : from) {
    if (into.size() >= cap) return;
    if (std::find(into.begin(), into.end(), v) == into.end()) into.push_back(v);
  }
}

void mergeSeasons(AccountProgress& account, const AccountProgress& incoming) {
  for (const auto& season : incoming.seasons) {
    const std::string& key = season.first;
    const SeasonProgress& theirs = season.second;
    auto it = std::find_if(account.seasons.begin(), account.seasons.end(),
                           [&](const auto& entry) { return entry.first == key; });
    if (it == account.seasons.end()) {
      // Skips only this new season; later ones in the request that the account already holds must
      // still merge.
      if (account.seasons.size() >= kMaxSeasons) continue;
      account.seasons.emplace_back(key, SeasonProgress{});
      // emplace_back may move the vector's storage, so the iterator is taken afresh.
      it = std::prev(account.seasons.end());
    }
    SeasonProgress& ours = it->second;
    ours.pts = std::max(ours.pts, theirs.pts);
    appendMissing(ours.free, theirs.free, kMaxTierIndices);
    appendMissing(ours.prem, theirs.prem, kMaxTierIndices);
  }
}

}  // namespace

std::string joinsText(const std::vector<std::string>& joins) {
  std::string out;
  for (const auto& token : joins) out += (out.empty() ? "" : " ") + token;
  return out;
}

std::vector<std::string> joinsFromText(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    const auto space = text.find(' ');
    // Empty pieces are dropped, so doubled or leading spaces yield no empty token. Without a space
    // left, substr takes the whole rest.
    if (space != 0) out.emplace_back(text.substr(0, space));
    if (space == std::string_view::npos) break;
    text.remove_prefix(space + 1);
  }
  return out;
}

bool applySync(AccountProgress& account, DeviceSequence& device, const SyncRequest& request) {
  if (isRepeat(device, request)) {
    // A retried join carries a token of its own: it names the same join from now on.
    if (request.join) rememberJoin(device, request.joinToken);
    return false;
  }
  // The lower bound is negative so that a debt survives: 30 gems and a delta of -50 leave -20.
  account.gems =
      std::clamp<std::int64_t>(account.gems + request.delta, -platform::kMaxSyncAmount, platform::kMaxSyncAmount);
  appendMissing(account.inv, request.progress.inv, kMaxLooks);
  mergeSeasons(account, request.progress);
  // The streak is replaced as a whole, never mixed field by field. On an equal last the stored one
  // stays.
  if (request.progress.daily.last > account.daily.last) account.daily = request.progress.daily;
  device.known = true;
  device.seq = request.seq;
  device.joined = request.join;
  if (request.join) {
    // Cleared before the new token goes in, so tokens of the previous join no longer pass for this
    // epoch. device.joins is kept, since it recognises late copies of earlier joins.
    device.epoch.clear();
    rememberJoin(device, request.joinToken);
  }
  return true;
}

}  // namespace server
