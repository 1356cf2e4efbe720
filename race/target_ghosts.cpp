/*
 * Finds a circuit's stored ghost by scanning the table and decodes it anew on each call, and
 * derives the medal times from the decoded ghost's time.
 */
#include "race/target_ghosts.h"

#include <cstring>

#include "race/ghost_codec.h"

namespace race {

std::optional<Ghost> targetGhost(const std::string& circuit) {
  for (const TargetGhostText& t : targetGhostTexts()) {
    if (circuit == t.circuit) return decodeGhost(std::string_view(t.text, std::strlen(t.text)));
  }
  return std::nullopt;
}

MedalTimes medalTimesFor(const std::string& circuit) {
  const auto ghost = targetGhost(circuit);
  return ghost ? MedalTimes::fromGold(ghost->time) : MedalTimes{};
}

}  // namespace race
