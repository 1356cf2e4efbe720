// Reading, checking, merging and writing the saved record.
#include "race/game_save.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/store/kv_store.h"
#include "race/kart_table.h"
#include "race/saved_record.h"

namespace race {

namespace {

using nlohmann::json;

// A whole number in [0, max]; negative ones are dropped, larger ones clamped.
std::optional<int> readCount(const json& obj, const char* key, std::int64_t max) {
  const auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  // The unsigned case is tested first because a value above the signed 64-bit range would turn
  // negative if read as signed. Compared as unsigned it clamps instead: 5000000000 with a max of
  // 1000000000 gives 1000000000, so the cast to int fits.
  if (it->is_number_unsigned()) return static_cast<int>(std::min<std::uint64_t>(it->get<std::uint64_t>(), max));
  // The library parses 3.0 as a floating-point number, so a count written that way is treated as
  // absent.
  if (!it->is_number_integer()) return std::nullopt;
  const std::int64_t v = it->get<std::int64_t>();
  if (v < 0) return std::nullopt;
  return static_cast<int>(std::min(v, max));
}

// The stored count plus what this run added since its base, saturating at kMaxCount.
std::optional<int> addCount(std::optional<int> stored, std::optional<int> mine, std::optional<int> base) {
  // Worked in 64 bits so that neither the difference nor the sum can wrap. With stored 12, mine 9
  // and base 7 the run added 2 and the result is 14; a count below its base adds nothing and takes
  // nothing away.
  const std::int64_t added = std::max<std::int64_t>(0, std::int64_t{mine.value_or(0)} - base.value_or(0));
  // A count that was never stored and did not grow stays absent, while a stored 0 is kept as 0.
  if (!stored && added == 0) return std::nullopt;
  return static_cast<int>(std::min<std::int64_t>(kMaxCount, std::int64_t{stored.value_or(0)} + added));
}

}  // namespace

std::string GameSave::kartId() const {
  if (kart && kartIndex(*kart) >= 0) return *kart;
  return std::string(kKartTable[0].id);
}

int GameSave::difficulty() const {
  if (diff && *diff >= 0 && *diff < static_cast<int>(kDifficulties.size())) return *diff;
  return 1;
}

bool GameSave::readable(const std::string& text) { return jsonObject(text).has_value(); }

GameSave GameSave::parse(const std::string& text) {
  GameSave s;
  const std::optional<json> read = jsonObject(text);
  if (!read) return s;
  const json& obj = *read;
  s.kart = readField<std::string>(obj, "kart", &json::is_string);
  s.diff = readCount(obj, "diff", kMaxCount);
  // Only a negative index is dropped by readCount, so one past the table is dropped here. Clamping
  // it would silently select the last difficulty.
  if (s.diff && *s.diff >= static_cast<int>(kDifficulties.size())) s.diff.reset();
  s.sound = readField<bool>(obj, "sound", &json::is_boolean);
  s.best = readTimes(obj, "best");
  s.bestLap = readTimes(obj, "bestLap");
  s.wins = readCount(obj, "wins", kMaxCount);
  s.cups = readCount(obj, "cups", kMaxCount);
  return s;
}

std::string GameSave::toJson() const {
  json obj = json::object();
  if (kart) obj["kart"] = *kart;
  if (diff) obj["diff"] = *diff;
  if (sound) obj["sound"] = *sound;
  if (!best.empty()) obj["best"] = best;
  if (!bestLap.empty()) obj["bestLap"] = bestLap;
  if (wins) obj["wins"] = *wins;
  if (cups) obj["cups"] = *cups;
  return obj.dump();
}

GameSave GameSave::merge(const GameSave& stored, const GameSave& mine, const GameSave& base) {
  GameSave out;
  out.kart = pick(stored.kart, mine.kart, base.kart);
  out.diff = pick(stored.diff, mine.diff, base.diff);
  out.sound = pick(stored.sound, mine.sound, base.sound);
  // Times need no base: taking the better of two gives the same answer however often it is
  // repeated. Counts do need one, or each merge would add the whole run again.
  out.best = stored.best;
  keepBetter(out.best, mine.best);
  out.bestLap = stored.bestLap;
  keepBetter(out.bestLap, mine.bestLap);
  out.wins = addCount(stored.wins, mine.wins, base.wins);
  out.cups = addCount(stored.cups, mine.cups, base.cups);
  return out;
}

GameSave GameSave::load(platform::KeyValueStore* store) { return loadRecord<GameSave>(store, kSaveKey); }

GameSave GameSave::writeMerged(platform::KeyValueStore& store) const {
  return writeMergedRecord(*this, store, kSaveKey, kUnreadableSaveKey);
}

bool operator==(const GameSave& a, const GameSave& b) {
  // `base` is left out, so two records with the same contents are equal whatever each was last
  // read from.
  return a.kart == b.kart && a.diff == b.diff && a.sound == b.sound && a.best == b.best && a.bestLap == b.bestLap &&
         a.wins == b.wins && a.cups == b.cups;
}

}  // namespace race
