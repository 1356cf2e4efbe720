/*
 * Builds a circuit on its first request and keeps it until exit; valid indexes are 0 to 2.
 */
#include "built_circuits.h"

#include <memory>

namespace world::testing {

const Track& builtCircuit(int index) {
  static std::unique_ptr<Track> tracks[3];
  auto& slot = tracks[index];
  if (!slot) slot = std::make_unique<Track>(trackDefs()[static_cast<std::size_t>(index)]);
  return *slot;
}

}  // namespace world::testing
