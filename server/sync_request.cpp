// Field-by-field validation of a sync body.
#include "server/sync_request.h"

#include "platform/net/bounded_json.h"
#include "server/id_forms.h"

namespace server {

namespace {

// A body larger or deeper than this is refused before the JSON parser sees it.
// The cap is the transport's body limit: the longest lists a game may send fit in it.
constexpr std::size_t kMaxSyncBytes = 256 * 1024;
// The deepest lists read here are free and prem, at the fourth level: body, seasons, one season,
// list.
constexpr int kMaxSyncDepth = 6;

// A missing field fails just like a wrong one, so callers with an optional field test contains
// first. `out` is written only on success and otherwise keeps its default.
bool readInt(const Json& object, const char* name, std::int64_t low, std::int64_t high, std::int64_t& out) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return false;
  // Unsigned values above the signed range and all others out of range are refused alike.
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(high)) return false;
  // The unsigned check above keeps this conversion exact. Without it 18446744073709551615 would
  // turn into -1, which the range of delta accepts.
  const std::int64_t v = it->get<std::int64_t>();
  if (v < low || v > high) return false;
  out = v;
  return true;
}

bool readString(const Json& object, const char* name, std::string& out) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// A missing list counts as empty and succeeds. Duplicates pass, since the merge adds each index
// only once. Indices run from 0 to 63, so even the union of all of them fits the cap of 64.
bool readIndices(const Json& season, const char* name, std::vector<int>& out) {
  auto it = season.find(name);
  if (it == season.end()) return true;
  if (!it->is_array() || it->size() > kMaxTierIndices) return false;
  for (const auto& v : *it) {
    // An unsigned value too large for the signed type converts to a negative one and fails the
    // lower bound.
    if (!v.is_number_integer() || v.get<std::int64_t>() < 0 ||
        v.get<std::int64_t>() >= static_cast<std::int64_t>(kMaxTierIndices)) {
      return false;
    }
    out.push_back(v.get<int>());
  }
  return true;
}

bool readSeasons(const Json& body, std::vector<std::pair<std::string, SeasonProgress>>& out) {
  auto it = body.find("seasons");
  if (it == body.end()) return true;
  if (!it->is_object() || it->size() > kMaxSeasons) return false;
  for (const auto& [key, value] : it->items()) {
    if (!isShortId(key) || !value.is_object()) return false;
    SeasonProgress p;
    // pts may be left out and then stays at its default, but a present pts of the wrong type or
    // range refuses the whole request.
    if (value.contains("pts") && !readInt(value, "pts", 0, kMaxPoints, p.pts)) return false;
    if (!readIndices(value, "free", p.free) || !readIndices(value, "prem", p.prem)) return false;
    out.emplace_back(key, std::move(p));
  }
  return true;
}

bool readDaily(const Json& body, DailyState& out) {
  auto it = body.find("daily");
  if (it == body.end()) return true;
  if (!it->is_object()) return false;
  // readInt writes 64 bits while the field is an int, so the value passes through this local; the
  // range 0 to 6 makes the later cast lossless.
  std::int64_t step = 0;
  if (it->contains("last") && (!readString(*it, "last", out.last) || !isDayKeyOrEmpty(out.last))) return false;
  if (it->contains("step") && !readInt(*it, "step", 0, 6, step)) return false;
  if (it->contains("total") && !readInt(*it, "total", 0, kMaxPoints, out.total)) return false;
  out.step = static_cast<int>(step);
  return true;
}

bool readInventory(const Json& body, std::vector<std::string>& out) {
  auto it = body.find("inv");
  if (it == body.end()) return true;
  if (!it->is_array() || it->size() > kMaxLooks) return false;
  for (const auto& id : *it) {
    // The type test has to come first, because get_ref throws on a value that is not a string.
    if (!id.is_string() || !isShortId(id.get_ref<const std::string&>())) return false;
    out.push_back(id.get<std::string>());
  }
  return true;
}

}  // namespace

// The chain stops at the first field that fails, so `error` names one problem even when several
// fields are wrong, and it is left untouched on success. Each read fills `r` as it goes, but a
// half-filled request is never returned.
std::optional<SyncRequest> parseSyncRequest(std::string_view body, std::string& error) {
  std::optional<Json> parsed = platform::parseBoundedJson(body, kMaxSyncBytes, kMaxSyncDepth);
  if (!parsed || !parsed->is_object()) {
    error = "the body is not a JSON object within the size and nesting limits";
    return std::nullopt;
  }
  // Through a const reference, operator[] needs the key to exist, which is why the join test asks
  // contains before it looks at the value.
  const Json& json = *parsed;
  SyncRequest r;
  if (!readString(json, "game", r.game) || !isShortId(r.game, 32)) {
    error = "game: expected a short id";
  } else if (!readString(json, "player", r.player) || !isPlayerId(r.player)) {
    error = "player: expected a player id";
  } else if (!readString(json, "device", r.device) || !isDeviceId(r.device)) {
    error = "device: expected 12 characters of a-z and 0-9";
  } else if (!readInt(json, "delta", -kMaxAbsDelta, kMaxAbsDelta, r.delta)) {
    error = "delta: expected an integer within the allowed range";
  } else if (!readInt(json, "seq", 1, kMaxSeq, r.seq)) {
    error = "seq: expected a positive integer";
  } else if (json.contains("join") && !json["join"].is_boolean()) {
    error = "join: expected true or false";
  } else if (json.contains("jn") && (!readString(json, "jn", r.joinToken) || !isShortId(r.joinToken, 32))) {
    error = "jn: expected a join token";
  } else if (!readInventory(json, r.progress.inv)) {
    error = "inv: expected a list of look ids";
  } else if (!readSeasons(json, r.progress.seasons)) {
    error = "seasons: expected season keys with pts, free and prem";
  } else if (!readDaily(json, r.progress.daily)) {
    error = "daily: expected last, step and total";
  } else {
    // The chain has already refused a join that is not a boolean, on which value() would throw. A
    // request without the field is a plain sync.
    r.join = json.value("join", false);
    return r;
  }
  return std::nullopt;
}

}  // namespace server
