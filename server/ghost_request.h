// A ghost upload as the game sends it to POST /api/ghost, read from hostile text: the player
// id, the circuit id and the ghost text are checked for form and size, and the ghost must parse
// whole (the same parser the game reads ghosts with) before anything reaches storage.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// A stored ghost of a three-lap run is about 10 KB; anything far beyond that is no ghost.
inline constexpr std::size_t kMaxGhostUploadBytes = 96 * 1024;
inline constexpr std::size_t kMaxCircuitIdLength = 48;

struct GhostUpload {
  std::string game;
  std::string player;
  std::string code;     // the player's ghost code, which friends fetch it by
  std::string circuit;  // the circuit's storage id
  std::int64_t timeMs = 0;
  std::string ghost;  // the stored ghost text, as sent
};

// The upload, or nothing with `error` saying what was wrong.
std::optional<GhostUpload> parseGhostUpload(std::string_view body, std::string& error);

}  // namespace server
