/*
 * Turns the trial record into JSON text and back, and joins two records into one. Reading checks
 * each field by itself and leaves a rejected one unset, and writing skips what is unset. An
 * opponent never chosen therefore stays distinct from a chosen "none" through storage and merging.
 */
#include "race/trial_record.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "race/game_save.h"
#include "race/ghost_code.h"

namespace race {

namespace {

using nlohmann::json;

// These names are the stored form, so changing one makes older records lose that choice. An
// enumerator without a row here would be written as "none".
constexpr std::array<std::pair<Opponent, const char*>, 4> kOpponents{{
    {Opponent::none, "none"},
    {Opponent::best, "best"},
    {Opponent::target, "target"},
    {Opponent::friendGhost, "friend"},
}};

}  // namespace

const char* opponentName(Opponent opponent) {
  for (const auto& [o, name] : kOpponents) {
    if (o == opponent) return name;
  }
  return "none";
}

std::optional<Opponent> opponentFromName(std::string_view name) {
  for (const auto& [o, n] : kOpponents) {
    if (name == n) return o;
  }
  return std::nullopt;
}

std::optional<double> TrialRecord::bestOn(const std::string& circuit) const {
  const auto it = best.find(circuit);
  if (it == best.end()) return std::nullopt;
  return it->second;
}

TrialRecord TrialRecord::parse(const std::string& text) {
  TrialRecord r;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line turns into an empty record.
  const json obj = json::parse(text, nullptr, false);
  if (obj.is_discarded() || !obj.is_object()) return r;
  if (const auto it = obj.find("best"); it != obj.end() && it->is_object()) {
    for (const auto& [circuit, value] : it->items()) {
      if (!value.is_number()) continue;
      const double t = value.get<double>();
      if (std::isfinite(t) && t > 0.0 && t <= kMaxSavedTime) r.best[circuit] = t;
    }
  }
  // An unknown name leaves the opponent unset, and opponentOr() then falls back to the player's
  // own best.
  if (const auto it = obj.find("opponent"); it != obj.end() && it->is_string())
    r.opponent = opponentFromName(it->get<std::string>());
  if (const auto it = obj.find("friend"); it != obj.end() && it->is_string())
    r.friendCode = parseGhostCode(it->get<std::string>());
  return r;
}

std::string TrialRecord::toJson() const {
  json obj = json::object();
  if (!best.empty()) obj["best"] = best;
  if (opponent) obj["opponent"] = opponentName(*opponent);
  if (friendCode) obj["friend"] = *friendCode;
  return obj.dump();
}

TrialRecord TrialRecord::merge(const TrialRecord& stored, const TrialRecord& mine) {
  TrialRecord out = stored;
  for (const auto& [circuit, t] : mine.best) {
    const auto it = out.best.find(circuit);
    // A stored 62.5 against a new 61.0 gives 61.0; a circuit found in only one of the records
    // keeps its time.
    if (it == out.best.end() || t < it->second) out.best[circuit] = t;
  }
  if (mine.opponent) out.opponent = mine.opponent;
  if (mine.friendCode) out.friendCode = mine.friendCode;
  return out;
}

std::string ghostKey(const std::string& circuit) { return std::string(kGhostKeyPrefix) + circuit; }

}  // namespace race
