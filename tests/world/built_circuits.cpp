/*
 * Fills a table slot per circuit and variant on first request; the surfaces are painted from the
 * cached track, and returned references last until program exit.
 */
#include "built_circuits.h"

#include <memory>

#include "world/view/track_surfaces.h"

namespace world::testing {

const Track& builtCircuit(int index, TrackVariant variant) {
  static std::unique_ptr<Track> tracks[3][kTrackVariants.size()];
  // The index must be 0 to 2, since nothing checks it here.
  auto& slot = tracks[index][static_cast<std::size_t>(variant)];
  if (!slot) slot = std::make_unique<Track>(trackDefs()[static_cast<std::size_t>(index)], variant);
  return *slot;
}

const gfx::Node& builtSurfaces(int index, TrackVariant variant) {
  static gfx::NodePtr surfaces[3][kTrackVariants.size()];
  auto& slot = surfaces[index][static_cast<std::size_t>(variant)];
  if (!slot) slot = paintTrackSurfaces(builtCircuit(index, variant));
  return *slot;
}

}  // namespace world::testing
