// The storage id of a circuit: the name written in lower case with hyphens ("sunny-circuit").
// Everything stored per circuit beyond GameSave's records (ghosts, time-trial times, medals) is
// keyed by it, so a way of driving a circuit that is stored apart needs only its own id here.
#pragma once

#include <string>

#include "world/track.h"

namespace world {

std::string circuitId(const TrackDef& def);

}  // namespace world
