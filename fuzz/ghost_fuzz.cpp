// Ghost data of any content, from the store, the game server or a friend: stored text through
// base64 and Brotli, or the inflated bytes directly (first byte even or odd). A ghost that is
// taken must hold what the parser promises, replay at any time without leaving its samples, and
// write back to the same ghost.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "race/ghost.h"
#include "race/ghost_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto ghost = (data[0] & 1) ? race::decodeGhost(input) : race::parseGhostBytes(input);
  if (!ghost) return 0;
  const auto& s = ghost->samples;
  if (s.size() < 2 || s.size() > race::kMaxGhostSamples || s.front().t != 0.0f) __builtin_trap();
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (!(s[i].t > s[i - 1].t)) __builtin_trap();
  }
  if (ghost->lapTimes.empty() || ghost->lapTimes.size() > race::kMaxGhostLaps) __builtin_trap();
  std::size_t hint = 0;
  for (const double t : {-1.0, 0.0, ghost->time * 0.5, ghost->time, ghost->time + 3.0, 0.01}) {
    const race::GhostSample at = ghost->at(t, hint);
    if (!std::isfinite(at.x) || !std::isfinite(at.z) || hint >= s.size()) __builtin_trap();
  }
  const auto again = race::parseGhostBytes(race::ghostBytes(*ghost));
  if (!again || again->samples.size() != s.size() || again->time != ghost->time) __builtin_trap();
  return 0;
}
