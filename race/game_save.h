// The game's own saved record: the chosen kart and difficulty, the sound setting, best race
// and lap times per circuit, wins and cups. Kept as JSON text under `skidlark.save.v1`; every
// field may be absent, and a missing or unreadable record gives the defaults.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform {
class KeyValueStore;
}

namespace race {

inline constexpr const char* kSaveKey = "skidlark.save.v1";

struct GameSave {
  std::optional<std::string> kart;
  std::optional<int> diff;
  std::optional<bool> sound;
  std::map<std::string, double> best;
  std::map<std::string, double> bestLap;
  std::optional<int> wins;
  std::optional<int> cups;

  // The player's kart id: the saved one when it names a kart of the table, else the first.
  std::string kartId() const;
  // The difficulty index 0..2: the saved one when valid, else 1 (Normal).
  int difficulty() const;
  bool soundOn() const { return sound.value_or(true); }

  // A record from JSON text; text that is not a JSON object gives the empty record, and fields
  // of the wrong type are left absent.
  static GameSave parse(const std::string& text);
  std::string toJson() const;

  // Reads the record from the store; a missing key or a failing store gives the empty record.
  static GameSave load(platform::KeyValueStore* store);
  // Writes the whole record; a failing write is ignored and the record in memory stays.
  void save(platform::KeyValueStore* store) const;
};

}  // namespace race
