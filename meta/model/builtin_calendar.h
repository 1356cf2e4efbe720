// The season calendar built into the game, in force until a newer one is taken from the server.
#pragma once

#include "meta/model/season_def.h"

namespace meta {

const SeasonCalendar& builtinCalendar();

}  // namespace meta
