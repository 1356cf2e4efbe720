// The game's own saved record: the chosen kart and difficulty, the sound setting, best race
// and lap times per circuit, wins and cups. Kept as JSON text under `skidlark.save.v1`; every
// field may be absent, and a missing or unreadable record gives the defaults.
//
// Two copies of the game may share one data folder, and the store may fail to read at start-up
// and recover later, so a write never replaces the stored record blindly: it merges this run's
// changes into what is stored now (see `merge`), relative to `base`, the record as this run last
// read or wrote it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "race/saved_record.h"

namespace platform {
class KeyValueStore;
}

namespace race {

inline constexpr const char* kSaveKey = "skidlark.save.v1";
// Where a stored record that is not JSON is kept before a write replaces it.
inline constexpr const char* kUnreadableSaveKey = "skidlark.save.v1.unreadable";

// Stored values outside these ranges are not trusted: a time must be positive and under a day
// (kMaxSavedTime), a count at most kMaxCount (larger ones are clamped, so adding to them cannot
// wrap).
inline constexpr int kMaxCount = 1'000'000'000;

struct GameSave {
  std::optional<std::string> kart;
  std::optional<int> diff;
  std::optional<bool> sound;
  std::map<std::string, double> best;
  std::map<std::string, double> bestLap;
  std::optional<int> wins;
  std::optional<int> cups;

  // The record as this run last read it from or wrote it to the store; null while it has never
  // been read (the store failed at start-up), in which case everything in this record is this
  // run's own.
  std::shared_ptr<const GameSave> base;

  // The player's kart id: the saved one when it names a kart of the table, else the first.
  std::string kartId() const;
  // The difficulty index 0..2: the saved one when valid, else 1 (Normal).
  int difficulty() const;
  bool soundOn() const { return sound.value_or(true); }

  // A record from JSON text; text that is not a JSON object gives the empty record, and a field
  // of the wrong type or out of range is left absent (counts too large are clamped).
  static GameSave parse(const std::string& text);
  // Whether `text` is a JSON object at all (else the record is unreadable and kept aside).
  static bool readable(const std::string& text);
  std::string toJson() const;

  // This run's changes applied to the stored record: a kart, difficulty or sound setting this
  // run changed since `base` wins over the stored one; each time is the better of the two; each
  // count is the stored one plus what this run added since `base`.
  static GameSave merge(const GameSave& stored, const GameSave& mine, const GameSave& base);

  // Reads the record from the store, with `base` set to what was read; a missing key gives the
  // empty record, a failing store the empty record with no `base`.
  static GameSave load(platform::KeyValueStore* store);
  // Merges the record into the stored one in one transaction and returns what was written; an
  // unreadable stored record is first kept under kUnreadableSaveKey. Throws StoreError when the
  // store fails, leaving it unchanged.
  GameSave writeMerged(platform::KeyValueStore& store) const;
};

bool operator==(const GameSave& a, const GameSave& b);

}  // namespace race
