// The storage id of a circuit: the name written in lower case with hyphens ("sunny-circuit"),
// and for the other ways round the variant's slug after it ("sunny-circuit-mirror-reverse").
// Everything stored per circuit beyond GameSave's records (ghosts, time-trial times, medals, the
// variants' records) is keyed by it, so each way round has its own.
#pragma once

#include <string>

#include "world/track.h"
#include "world/track_variant.h"

namespace world {

std::string circuitId(const TrackDef& def, TrackVariant variant = TrackVariant::normal);

}  // namespace world
