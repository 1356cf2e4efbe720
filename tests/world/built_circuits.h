// The built-in circuits (any way round) and their painted surfaces, made once per test program:
// painting the surfaces takes a moment, so tests that only read them share these.
#pragma once

#include "platform/gfx/scene.h"
#include "world/track.h"

namespace world::testing {

const Track& builtCircuit(int index, TrackVariant variant = TrackVariant::normal);
const gfx::Node& builtSurfaces(int index, TrackVariant variant = TrackVariant::normal);

}  // namespace world::testing
