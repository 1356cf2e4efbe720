// The built-in circuits (any way round), built once per test program: building one paints its textures,
// so tests that only read a track share these.
#pragma once

#include "world/track.h"

namespace world::testing {

const Track& builtCircuit(int index, TrackVariant variant = TrackVariant::normal);

}  // namespace world::testing
