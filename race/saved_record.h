// What the game's stored records have in common: best times read entry by entry (a damaged
// entry is dropped alone), the better of two sets of times kept, a choice this run changed
// winning over the stored one, reading a record and merging a write into the stored one, with a
// stored text that is not a record at all kept aside before the write replaces it.
#pragma once

#include <map>
#include <optional>
#include <string>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/store/keep_aside.h"
#include "platform/store/kv_store.h"

namespace race {

// Stored times outside (0, kMaxSavedTime] are not trusted.
inline constexpr double kMaxSavedTime = 24.0 * 3600.0;

// The JSON object `text` holds; nothing when it is not JSON or not an object.
std::optional<nlohmann::json> jsonObject(const std::string& text);

// obj[key] when it is there and passes `check` (is_string, is_boolean, ...).
template <typename T>
std::optional<T> readField(const nlohmann::json& obj, const char* key, bool (nlohmann::json::*check)() const noexcept) {
  const auto it = obj.find(key);
  if (it == obj.end() || !((*it).*check)()) return std::nullopt;
  return it->get<T>();
}

// The times of obj[key], by name; entries that are not a time in range are left out.
std::map<std::string, double> readTimes(const nlohmann::json& obj, const char* key);
// Each time of `mine` replaces the one in `into` when it is better (or there is none).
void keepBetter(std::map<std::string, double>& into, const std::map<std::string, double>& mine);

// This run's value when it changed it since `base`, else the stored one.
template <typename T>
std::optional<T> pick(const std::optional<T>& stored, const std::optional<T>& mine, const std::optional<T>& base) {
  return mine && mine != base ? mine : stored;
}

// A record (with `parse` and a `base`) read from `key`, with `base` set to what was read; a
// missing key gives the empty record, a failing store the empty record with no `base`, so that
// its first write merges instead of overwriting.
template <typename Record>
Record loadRecord(platform::KeyValueStore* store, const char* key) {
  if (!store) return {};
  std::optional<std::string> text;
  try {
    text = store->get(key);
  } catch (const std::exception&) {
    return {};
  }
  Record r = text ? Record::parse(*text) : Record{};
  r.base = std::make_shared<const Record>(r);
  return r;
}

// `mine` merged into the record stored under `key` in one transaction, an unreadable stored
// text first kept under `asideKey`; returns what was written. Throws StoreError when the store
// fails, leaving it unchanged.
template <typename Record>
Record writeMergedRecord(const Record& mine, platform::KeyValueStore& store, const char* key, const char* asideKey) {
  static const Record kNothingRead;
  Record written;
  store.transaction([&](platform::KeyValueStore& kv) {
    const std::optional<std::string> text = kv.get(key);
    if (text && !Record::readable(*text)) platform::keepAside(kv, asideKey, *text);
    written = Record::merge(text ? Record::parse(*text) : Record{}, mine, mine.base ? *mine.base : kNothingRead);
    kv.set(key, written.toJson());
  });
  return written;
}

}  // namespace race
