// The stored form of a ghost, and the one parser that reads it back from the store, the game
// server or a friend.
//
// Bytes: a header (magic, version, kart id, looks, the run's time and lap times), the sample
// count, then each sample field as a column of zig-zag varint differences of fixed-point values
// (millisecond times, millimetre positions; second differences for positions and heading),
// then one flags byte per sample. Columns of small
// deltas compress well: the bytes are Brotli-compressed and the result is base64 text, which the
// store and JSON carry as they are.
//
// Parsing trusts nothing: a ghost that is damaged in any way is refused whole with its fault,
// and nothing it says is allowed to grow memory beyond a ghost of the longest run kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "race/ghost.h"

namespace race {

enum class GhostFault {
  none,
  unreadable,    // not base64, not compressed data, or too large once inflated
  truncated,     // ends early, or has bytes left over
  header,        // wrong magic or version, bad kart id, look or lap list
  outOfOrder,    // a sample's time is not after the one before it, or the first is not at 0
  timeMismatch,  // the samples or the laps do not add up to the run's time
  value,         // a number that is not finite or outside the circuit's reach
};

const char* ghostFaultName(GhostFault fault);

// The stored text of a ghost (its samples quantised as described above).
std::string encodeGhost(const Ghost& ghost);
std::optional<Ghost> decodeGhost(std::string_view text, GhostFault* fault = nullptr);

// The same, one layer down: the bytes before compression.
std::string ghostBytes(const Ghost& ghost);
std::optional<Ghost> parseGhostBytes(std::string_view bytes, GhostFault* fault = nullptr);

// The largest stored text `decodeGhost` takes.
inline constexpr std::size_t kMaxGhostText = 1u << 20;

}  // namespace race
