// The target ghost of each circuit, checked in as stored ghost texts (target_ghost_data.cpp,
// written by race/tools/target_ghosts.cpp), and the medal times read from them.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "race/ghost.h"
#include "race/medals.h"

namespace race {

struct TargetGhostText {
  const char* circuit;  // circuit id
  const char* text;     // the ghost as encodeGhost writes it
};

// Every circuit's target, each way round, in circuit table order.
std::span<const TargetGhostText> targetGhostTexts();

// The target ghost of a circuit; nothing for a circuit without one.
std::optional<Ghost> targetGhost(const std::string& circuit);
// Medal times from the target's time (gold); all zero without a target (no medals).
MedalTimes medalTimesFor(const std::string& circuit);

}  // namespace race
