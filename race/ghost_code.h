// The ghost code: what a player gives friends so they can race the player's ghosts. It is made
// from the player id by a one-way hash, so it names the player's ghosts on the game server
// without giving away the player key (which carries the player's things and stays private).
//
// Printed "RIDE-" and two groups of five characters of the player code's alphabet; read back
// in either case, with or without "RIDE", with spaces, dots or underscores for the hyphens.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace race {

inline constexpr std::size_t kGhostCodeLength = 10;

// The canonical form (10 lower-case characters) of a player id's ghost code.
std::string ghostCodeOf(std::string_view playerId);
// "RIDE-XXXXX-XXXXX" for a canonical code.
std::string printGhostCode(std::string_view code);
// The canonical code of a typed one, or nothing.
std::optional<std::string> parseGhostCode(std::string_view typed);

}  // namespace race
