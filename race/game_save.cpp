// Reading and writing the saved record.
#include "race/game_save.h"

#include <nlohmann/json.hpp>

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
    if (value.is_number()) out[name] = value.get<double>();
  }
  return out;
}

template <typename T>
std::optional<T> readField(const json& obj, const char* key, bool (json::*check)() const noexcept) {
  const auto it = obj.find(key);
  if (it == obj.end() || !((*it).*check)()) return std::nullopt;
  return it->get<T>();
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

GameSave GameSave::parse(const std::string& text) {
  GameSave s;
  const json obj = json::parse(text, nullptr, false);
  if (obj.is_discarded() || !obj.is_object()) return s;
  s.kart = readField<std::string>(obj, "kart", &json::is_string);
  s.diff = readField<int>(obj, "diff", &json::is_number_integer);
  s.sound = readField<bool>(obj, "sound", &json::is_boolean);
  s.best = readTimes(obj, "best");
  s.bestLap = readTimes(obj, "bestLap");
  s.wins = readField<int>(obj, "wins", &json::is_number_integer);
  s.cups = readField<int>(obj, "cups", &json::is_number_integer);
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

GameSave GameSave::load(platform::KeyValueStore* store) {
  if (!store) return {};
  try {
    const auto text = store->get(kSaveKey);
    return text ? parse(*text) : GameSave{};
  } catch (const std::exception&) {
    return {};
  }
}

void GameSave::save(platform::KeyValueStore* store) const {
  if (!store) return;
  try {
    store->set(kSaveKey, toJson());
  } catch (const std::exception&) {
    // The record in memory stays authoritative until the next write.
  }
}

}  // namespace race
