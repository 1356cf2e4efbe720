// The meta layer's stored record for one game, and its JSON form.
//
// PlayerState is written under `lumora.lm.<game>` with its fields in a fixed order. Fields a
// stored record holds beyond the known ones (also inside `daily` and each season's progress)
// are kept in `extra` and written back unchanged, so a newer build's additions survive an older
// one. Reading is defensive: every field is type-checked on its own, and a field of the wrong
// type, a number beyond the safe integer range or an oversized list falls back to its default
// without touching the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/sync_limits.h"

namespace meta {

using Json = nlohmann::ordered_json;
template <class T>
using OrderedMap = nlohmann::ordered_map<std::string, T>;

// Largest magnitude accepted for any stored or received amount (the largest integer a double
// holds exactly); anything beyond is treated as a bad value.
inline constexpr std::int64_t kMaxAmount = platform::kMaxSyncAmount;
// Limits on what a record may hold; a longer stored list is a damaged field. Merges stop at them.
inline constexpr std::size_t kMaxSeasonRecords = platform::kMaxSyncSeasons;
inline constexpr std::size_t kMaxTierClaims = 64;
inline constexpr std::size_t kMaxInventory = platform::kMaxSyncLooks;  // looks in `inv`
inline constexpr std::size_t kMaxSlots = 64;                           // entries of `eq`
// Size and nesting within which a stored record is read as it is, and the largest one whose
// known fields are still read.
inline constexpr std::size_t kMaxRecordBytes = 1 << 20;
inline constexpr int kMaxRecordDepth = 32;
inline constexpr std::size_t kMaxSalvagedBytes = 16 << 20;

struct DailyState {
  std::string last;        // day key of the last gift claimed, empty if none
  int step = 0;            // 0 to 6, index into the daily gifts of the next gift
  std::int64_t total = 0;  // gifts ever claimed
  Json extra = Json::object();

  bool operator==(const DailyState&) const = default;
};

struct SeasonProgress {
  std::int64_t pts = 0;   // season points, never negative
  std::vector<int> free;  // tiers whose free reward was claimed, in claim order
  std::vector<int> prem;  // the same for the gold column
  Json extra = Json::object();

  bool operator==(const SeasonProgress&) const = default;
};

struct PlayerState {
  int v = 1;
  std::int64_t gems = 0;
  std::vector<std::string> inv;  // look ids in the order obtained, no duplicates
  OrderedMap<std::string> eq;    // slot id -> look id
  std::string fx = "auto";       // "auto", "off" or an effect look id
  DailyState daily;
  OrderedMap<SeasonProgress> seasons;  // season key (id-year) -> progress
  std::int64_t pend = 0;               // gems gained minus spent that the server has not acknowledged
  bool synced = false;
  std::int64_t seq = 0;
  Json extra = Json::object();  // unknown fields, carried along

  bool operator==(const PlayerState&) const = default;
};

// JSON text of a state, known fields first in their fixed order, then the carried ones.
Json toJson(const PlayerState& s);
Json toJson(const DailyState& d);
Json toJson(const SeasonProgress& p);
Json seasonsToJson(const OrderedMap<SeasonProgress>& seasons);

// The state a stored text describes: defaults when the text is not JSON, not an object or not
// version 1; otherwise the defaults with every well-typed stored field laid over them.
PlayerState parsePlayerState(const std::string& text);
// Whether the text reads whole: JSON within the limits, an object, version 1. A stored text that
// does not is kept aside before a save replaces it.
bool readsWhole(const std::string& text);

// Readers shared with the sync answer and the calendar. Each returns nullopt when the value has
// the wrong shape; with `lenient` the well-formed parts are kept instead (a stored record).
std::optional<std::int64_t> readAmount(const Json& value);
std::optional<OrderedMap<SeasonProgress>> readSeasons(const Json& value, bool lenient);
std::optional<DailyState> readDaily(const Json& value, bool lenient);

// Appends the tier indices of `from` that `into` lacks, in order, up to kMaxTierClaims.
void mergeClaims(std::vector<int>& into, const std::vector<int>& from);

// Compact JSON text; invalid UTF-8 inside strings is replaced rather than thrown on.
std::string dumpJson(const Json& value);

}  // namespace meta
