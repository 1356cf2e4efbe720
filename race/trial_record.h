// The time trial's own record, kept beside GameSave under `skidlark.trial.v1`: the best time
// trial run per circuit (the run whose ghost is stored under `skidlark.ghost.v1.<circuit id>`)
// and the opponent the player last chose. Medals are read from these times, so a ghost lost to
// a damaged store never takes a medal with it.
//
// JSON text: {"best": {"<circuit id>": seconds, ...}, "opponent": "best", "friend": code}.
// Every field may be absent; a time that is not a positive number under a day, an opponent not
// of the list or a friend that is no ghost code is dropped alone.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace race {

inline constexpr const char* kTrialKey = "skidlark.trial.v1";
inline constexpr std::string_view kGhostKeyPrefix = "skidlark.ghost.v1.";

// Whom a time trial runs against.
enum class Opponent { none, best, target, friendGhost };

const char* opponentName(Opponent opponent);
std::optional<Opponent> opponentFromName(std::string_view name);

struct TrialRecord {
  std::map<std::string, double> best;  // circuit id to seconds
  std::optional<Opponent> opponent;
  std::optional<std::string> friendCode;  // the ghost code (canonical form) of the friend raced

  // The opponent to run against: the chosen one, else the player's own best.
  Opponent opponentOr() const { return opponent.value_or(Opponent::best); }
  std::optional<double> bestOn(const std::string& circuit) const;

  static TrialRecord parse(const std::string& text);
  std::string toJson() const;
  // Both records at once: each circuit's better time; `mine`'s opponent where it has one.
  static TrialRecord merge(const TrialRecord& stored, const TrialRecord& mine);
};

std::string ghostKey(const std::string& circuit);

}  // namespace race
