// Which season runs on a day: the windows of a season, the running season (events win over
// base seasons) and the next event to begin.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "meta/model/season_def.h"

namespace meta {

struct ActiveSeason : SeasonDef {
  std::string key;    // id-YYYY, the year the window starts
  std::string start;  // day keys of the window
  std::string end;
  int days = 0;      // window length, both ends counted
  int daysLeft = 0;  // today to `end`, both counted, at least 1
};

struct NextEvent {
  SeasonDef season;
  int inDays = 0;  // 1 to 120
};

// [start, end] of the season's window holding `day`, or nullopt.
std::optional<std::pair<std::string, std::string>> seasonWindow(const SeasonDef& season, std::string_view day);
std::optional<ActiveSeason> activeSeason(const SeasonCalendar& calendar, std::int64_t nowMs);
std::optional<NextEvent> nextEvent(const SeasonCalendar& calendar, std::int64_t nowMs);
// Does some season run on a day from today through the coming year? A calendar without seasons,
// or whose windows have all gone by, would leave the player with none.
bool runsSeasonsAhead(const SeasonCalendar& calendar, std::int64_t nowMs);

}  // namespace meta
