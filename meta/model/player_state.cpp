// Reading and writing the player's record. Reading trusts nothing: the text may be old, hand-made
// or damaged, so each field is checked on its own and a bad one falls back to its default.
#include "meta/model/player_state.h"

#include <algorithm>
#include <cmath>

#include "platform/net/bounded_json.h"

namespace meta {
namespace {

constexpr std::size_t kMaxIdLength = 64;  // a look, slot or season key
constexpr int kMaxTierIndex = 999;

// The length is counted in bytes, not characters. The type test has to come first, because get_ref
// throws on a value that is not a string.
bool shortText(const Json& value, std::size_t maxLength) {
  return value.is_string() && value.get_ref<const std::string&>().size() <= maxLength;
}

}  // namespace

// The JSON library holds numbers as signed, unsigned or floating, and is_number_integer is true
// for both integer kinds, hence the extra test in the first branch. 5, -5 and 5.0 are all
// accepted, while 5.5 and "5" give nullopt.
std::optional<std::int64_t> readAmount(const Json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    const auto n = value.get<std::int64_t>();
    if (n < -kMaxAmount || n > kMaxAmount) return std::nullopt;
    return n;
  }
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    // Compared while still unsigned: a huge value converted first could turn negative and slip
    // under the limit.
    if (n > static_cast<std::uint64_t>(kMaxAmount)) return std::nullopt;
    return static_cast<std::int64_t>(n);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The range is checked before the cast because converting a double that does not fit the
    // integer type is undefined behaviour.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > static_cast<double>(kMaxAmount)) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

namespace {

// The limit applies to the raw array, before duplicates are dropped, and in both modes. With
// `lenient`, ["a", 7, "a", "b"] reads as a, b; without it the 7 rejects the whole list. A
// duplicate is no error in either mode, and the first occurrence sets the order.
std::optional<std::vector<std::string>> readIds(const Json& value, bool lenient) {
  if (!value.is_array() || value.size() > kMaxInventory) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& entry : value) {
    if (!shortText(entry, kMaxIdLength)) {
      if (lenient) continue;
      return std::nullopt;
    }
    const auto& id = entry.get_ref<const std::string&>();
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  }
  return out;
}

// Works like readIds for tier indices: [3, -1, 3, 5.0] reads leniently as 3, 5. The range test
// precedes the cast, so the value fits an int.
std::optional<std::vector<int>> readTiers(const Json& value, bool lenient) {
  if (!value.is_array() || value.size() > kMaxTierClaims) return std::nullopt;
  std::vector<int> out;
  for (const auto& entry : value) {
    const auto n = readAmount(entry);
    if (!n || *n < 0 || *n > kMaxTierIndex) {
      if (lenient) continue;
      return std::nullopt;
    }
    const int k = static_cast<int>(*n);
    if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
  }
  return out;
}

// Starts from the defaults, so a missing field is no error even when strict. In lenient mode a bad
// field keeps its default and the others are still read. Unrecognised names go to `extra` without
// any check.
std::optional<SeasonProgress> readSeasonProgress(const Json& value, bool lenient) {
  if (!value.is_object()) return std::nullopt;
  SeasonProgress p;
  for (const auto& [name, field] : value.items()) {
    if (name == "pts") {
      // A readable negative number is raised to 0 in both modes; only one that readAmount refuses
      // counts as bad.
      const auto n = readAmount(field);
      if (n)
        p.pts = std::max<std::int64_t>(0, *n);
      else if (!lenient)
        return std::nullopt;
    } else if (name == "free" || name == "prem") {
      auto list = readTiers(field, lenient);
      if (list)
        (name == "free" ? p.free : p.prem) = std::move(*list);
      else if (!lenient)
        return std::nullopt;
    } else {
      p.extra[name] = field;
    }
  }
  return p;
}

}  // namespace

// Too many seasons reject the whole map, even with `lenient`. An overlong key or a record that is
// not an object costs only its own entry when lenient, and everything when strict.
std::optional<OrderedMap<SeasonProgress>> readSeasons(const Json& value, bool lenient) {
  if (!value.is_object() || value.size() > kMaxSeasonRecords) return std::nullopt;
  OrderedMap<SeasonProgress> out;
  for (const auto& [name, field] : value.items()) {
    auto p = name.size() <= kMaxIdLength ? readSeasonProgress(field, lenient) : std::nullopt;
    if (p)
      out[name] = std::move(*p);
    else if (!lenient)
      return std::nullopt;
  }
  return out;
}

std::optional<DailyState> readDaily(const Json& value, bool lenient) {
  if (!value.is_object()) return std::nullopt;
  DailyState d;
  for (const auto& [name, field] : value.items()) {
    // Stays true for unknown names, so they never fail a strict read. When a known field is bad,
    // nothing is assigned and its default remains.
    bool good = true;
    if (name == "last") {
      good = shortText(field, kMaxIdLength);
      if (good) d.last = field.get<std::string>();
    } else if (name == "step") {
      const auto n = readAmount(field);
      good = n && *n >= 0 && *n <= 6;
      if (good) d.step = static_cast<int>(*n);
    } else if (name == "total") {
      const auto n = readAmount(field);
      good = n && *n >= 0;
      if (good) d.total = *n;
    } else {
      d.extra[name] = field;
    }
    if (!good && !lenient) return std::nullopt;
  }
  return d;
}

namespace {

// The record beyond the limits, as far as it can be read without deep recursion or unbounded
// memory: nothing nested deeper than the limit is kept, and a top-level field that held such a
// part is dropped whole, so no field is written back cut short. The parser works without
// recursion; only what is kept is built.
std::optional<Json> salvage(const std::string& text) {
  if (text.size() > kMaxSalvagedBytes) return std::nullopt;
  std::string field;
  std::vector<std::string> damaged;
  // The parser calls this for each key and container it meets. Keys of the outermost object arrive
  // at depth 1, so `field` names the top-level field being read when something too deep opens
  // further down.
  const Json::parser_callback_t keep = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::key && depth == 1) field = parsed.get<std::string>();
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    // The outermost object opens at depth 0, so with a limit of 32 containers at depths 0 to 31
    // are kept and one opening at 32 is refused. Returning false drops that container while
    // parsing goes on.
    if (!opens || depth < kMaxRecordDepth) return true;
    // The deep parts of one field arrive one after another, so comparing with the last name is
    // enough to stop a field with thousands of them from filling the list.
    if (damaged.empty() || damaged.back() != field) damaged.push_back(field);
    return false;
  };
  Json value = Json::parse(text, keep, /*allow_exceptions=*/false);
  // With exceptions off, a syntax error shows up as a discarded value.
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  for (const auto& name : damaged) value.erase(name);
  return value;
}

// The contains test guards the lookup, since operator[] on a const object requires the key to
// exist. A version written as 1.0 passes too, through readAmount.
bool versionOne(const Json& record) {
  return record.contains("v") && readAmount(record["v"]) == std::optional<std::int64_t>(1);
}

}  // namespace

// A record that parsePlayerState can only salvage is not whole by this test, so writeMerged keeps
// its text aside even though known fields are recovered.
bool readsWhole(const std::string& text) {
  const auto parsed = platform::parseBoundedJson(text, kMaxRecordBytes, kMaxRecordDepth);
  return parsed && parsed->is_object() && versionOne(*parsed);
}

PlayerState parsePlayerState(const std::string& text) {
  PlayerState s;
  auto parsed = platform::parseBoundedJson(text, kMaxRecordBytes, kMaxRecordDepth);
  const bool oversized = text.size() > kMaxRecordBytes;
  // Salvage is tried only when size or nesting can explain the failure; a text within both limits
  // that fails to parse is malformed and yields the defaults.
  if (!parsed && (oversized || !platform::nestingWithin(text, kMaxRecordDepth))) parsed = salvage(text);
  if (!parsed || !parsed->is_object() || !versionOne(*parsed)) return s;

  for (const auto& [name, field] : parsed->items()) {
    // Already checked by versionOne; skipping it keeps it out of `extra`.
    if (name == "v") continue;
    if (name == "gems" || name == "pend" || name == "seq") {
      const auto n = readAmount(field);
      // Only `pend` may be negative, which happens when more gems were spent than gained since the
      // last acknowledgement.
      if (!n || (name != "pend" && *n < 0)) continue;
      (name == "gems" ? s.gems : name == "pend" ? s.pend : s.seq) = *n;
    } else if (name == "inv") {
      if (auto ids = readIds(field, true)) s.inv = std::move(*ids);
    } else if (name == "eq") {
      if (!field.is_object() || field.size() > kMaxSlots) continue;
      for (const auto& [slot, id] : field.items())
        if (slot.size() <= kMaxIdLength && shortText(id, kMaxIdLength)) s.eq[slot] = id.get<std::string>();
    } else if (name == "fx") {
      if (shortText(field, kMaxIdLength)) s.fx = field.get<std::string>();
    } else if (name == "daily") {
      if (auto d = readDaily(field, true)) s.daily = std::move(*d);
    } else if (name == "seasons") {
      if (auto seasons = readSeasons(field, true)) s.seasons = std::move(*seasons);
    } else if (name == "synced") {
      if (field.is_boolean()) s.synced = field.get<bool>();
    } else if (!oversized) {
      s.extra[name] = field;
    }
  }
  // readDaily and readSeasons do not know that the record is oversized and have filled their
  // extras, which is why these are emptied here. `s.extra` needs no clearing, as the loop above
  // never filled it.
  if (oversized) {
    // What is carried along made the record too large; only the known fields are kept.
    s.daily.extra = Json::object();
    for (auto& [key, progress] : s.seasons) progress.extra = Json::object();
  }
  return s;
}

Json toJson(const DailyState& d) {
  Json out = {{"last", d.last}, {"step", d.step}, {"total", d.total}};
  // Assigned last, so a carried field would overwrite a known one of the same name. The readers
  // prevent that by putting only unrecognised names in `extra`. The same holds for the other
  // toJson overloads.
  for (const auto& [name, field] : d.extra.items()) out[name] = field;
  return out;
}

Json toJson(const SeasonProgress& p) {
  Json out = {{"pts", p.pts}, {"free", p.free}, {"prem", p.prem}};
  for (const auto& [name, field] : p.extra.items()) out[name] = field;
  return out;
}

Json seasonsToJson(const OrderedMap<SeasonProgress>& seasons) {
  // Made an object explicitly so that no seasons give {}; a default Json would be null, which
  // readSeasons refuses.
  Json out = Json::object();
  for (const auto& [name, progress] : seasons) out[name] = toJson(progress);
  return out;
}

Json toJson(const PlayerState& s) {
  Json eq = Json::object();
  for (const auto& [slot, id] : s.eq) eq[slot] = id;
  Json out = {{"v", s.v},
              {"gems", s.gems},
              {"inv", s.inv},
              {"eq", eq},
              {"fx", s.fx},
              {"daily", toJson(s.daily)},
              {"seasons", seasonsToJson(s.seasons)},
              {"pend", s.pend},
              {"synced", s.synced},
              {"seq", s.seq}};
  for (const auto& [name, field] : s.extra.items()) out[name] = field;
  return out;
}

// Merging [2, 1] into [0, 2] gives [0, 2, 1]. Once the list is full, further indices are dropped
// silently.
void mergeClaims(std::vector<int>& into, const std::vector<int>& from) {
  for (int value : from)
    if (std::find(into.begin(), into.end(), value) == into.end() && into.size() < kMaxTierClaims) into.push_back(value);
}

// -1 puts everything on one line and `false` leaves non-ASCII text as UTF-8. The default error
// handler would throw a JSON exception, which the StoreError handlers around writeMerged do not
// catch.
std::string dumpJson(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace meta
