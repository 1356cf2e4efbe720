// Reading, checking, merging and writing the saved record.
#include "race/game_save.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/store/keep_aside.h"
#include "platform/store/kv_store.h"
#include "race/kart_table.h"

namespace race {

namespace {

using nlohmann::json;

std::map<std::string, double> readTimes(const json& obj, const char* key) {
  std::map<std::string, double> out;
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_object()) return out;
  for (const auto& [name, value] : it->items()) {
    if (!value.is_number()) continue;
    const double t = value.get<double>();
    if (std::isfinite(t) && t > 0.0 && t <= kMaxSavedTime) out[name] = t;
  }
  return out;
}

// A whole number in [0, max]; negative ones are dropped, larger ones clamped.
std::optional<int> readCount(const json& obj, const char* key, std::int64_t max) {
  const auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  if (it->is_number_unsigned()) return static_cast<int>(std::min<std::uint64_t>(it->get<std::uint64_t>(), max));
  if (!it->is_number_integer()) return std::nullopt;
  const std::int64_t v = it->get<std::int64_t>();
  if (v < 0) return std::nullopt;
  return static_cast<int>(std::min(v, max));
}

template <typename T>
std::optional<T> readField(const json& obj, const char* key, bool (json::*check)() const noexcept) {
  const auto it = obj.find(key);
  if (it == obj.end() || !((*it).*check)()) return std::nullopt;
  return it->get<T>();
}

void keepBetter(std::map<std::string, double>& into, const std::map<std::string, double>& mine) {
  for (const auto& [name, t] : mine) {
    auto it = into.find(name);
    if (it == into.end() || t < it->second) into[name] = t;
  }
}

// The stored count plus what this run added since its base, saturating at kMaxCount.
std::optional<int> addCount(std::optional<int> stored, std::optional<int> mine, std::optional<int> base) {
  const std::int64_t added = std::max<std::int64_t>(0, std::int64_t{mine.value_or(0)} - base.value_or(0));
  if (!stored && added == 0) return std::nullopt;
  return static_cast<int>(std::min<std::int64_t>(kMaxCount, std::int64_t{stored.value_or(0)} + added));
}

template <typename T>
std::optional<T> pick(const std::optional<T>& stored, const std::optional<T>& mine, const std::optional<T>& base) {
  return mine && mine != base ? mine : stored;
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

bool GameSave::readable(const std::string& text) {
  const json obj = json::parse(text, nullptr, false);
  return !obj.is_discarded() && obj.is_object();
}

GameSave GameSave::parse(const std::string& text) {
  GameSave s;
  const json obj = json::parse(text, nullptr, false);
  if (obj.is_discarded() || !obj.is_object()) return s;
  s.kart = readField<std::string>(obj, "kart", &json::is_string);
  s.diff = readCount(obj, "diff", kMaxCount);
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
  out.best = stored.best;
  keepBetter(out.best, mine.best);
  out.bestLap = stored.bestLap;
  keepBetter(out.bestLap, mine.bestLap);
  out.wins = addCount(stored.wins, mine.wins, base.wins);
  out.cups = addCount(stored.cups, mine.cups, base.cups);
  return out;
}

GameSave GameSave::load(platform::KeyValueStore* store) {
  if (!store) return {};
  std::optional<std::string> text;
  try {
    text = store->get(kSaveKey);
  } catch (const std::exception&) {
    return {};  // not read: no base, so the first write merges instead of overwriting
  }
  GameSave s = text ? parse(*text) : GameSave{};
  s.base = std::make_shared<const GameSave>(s);
  return s;
}

GameSave GameSave::writeMerged(platform::KeyValueStore& store) const {
  static const GameSave kNothingRead;
  GameSave written;
  store.transaction([&](platform::KeyValueStore& kv) {
    const std::optional<std::string> text = kv.get(kSaveKey);
    if (text && !readable(*text)) platform::keepAside(kv, kUnreadableSaveKey, *text);
    written = merge(text ? parse(*text) : GameSave{}, *this, base ? *base : kNothingRead);
    kv.set(kSaveKey, written.toJson());
  });
  return written;
}

bool operator==(const GameSave& a, const GameSave& b) {
  return a.kart == b.kart && a.diff == b.diff && a.sound == b.sound && a.best == b.best && a.bestLap == b.bestLap &&
         a.wins == b.wins && a.cups == b.cups;
}

}  // namespace race
