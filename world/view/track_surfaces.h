// What a circuit looks like on the ground: its drivable surfaces (ground, road, kerbs, sand
// run-off and the chequered start line), each a Lambert mesh with a texture painted on a canvas,
// made from a Track's samples. The Track itself paints nothing, so a headless race builds no
// surfaces; whoever shows the race has the track loader make them (TrackLoaderHooks).
#pragma once

#include <memory>

#include "platform/gfx/scene.h"
#include "world/track.h"

namespace world {

// The surfaces of `track` in a group of their own named "track".
gfx::NodePtr paintTrackSurfaces(const Track& track);

// One closed strip of `track` between lateral offsets a < b at a fixed height, one texture
// repeat every uvScale metres along the lap (u across from a to b).
gfx::NodePtr trackRibbon(const Track& track, float a, float b, float uvScale, std::shared_ptr<gfx::Material> material,
                         float height = 0.0f);

}  // namespace world
