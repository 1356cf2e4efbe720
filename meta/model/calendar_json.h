// The season calendar as JSON, as cached in `lumora.seasons` and served as /seasons.json.
#pragma once

#include <optional>
#include <string>

#include "meta/model/player_state.h"
#include "meta/model/season_def.h"

namespace meta {

// The shape test: v 1, a list of seasons each with a valid id, a name and a palette whose base
// is "#" and six hex digits. Nothing else is tested.
bool calendarValid(const Json& value);

// A calendar read from JSON text: nullopt when the text fails the shape test or exceeds the
// limits on size and counts. Fields of the wrong type read as absent.
std::optional<SeasonCalendar> parseCalendar(const std::string& text);

Json toJson(const SeasonCalendar& calendar);

}  // namespace meta
