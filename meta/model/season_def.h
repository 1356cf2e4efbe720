// The season calendar as data: what a season is called, when it runs and how it looks.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "meta/looks/palette.h"

namespace meta {

struct SeasonDef {
  std::string id;  // 2 to 24 of a-z, 0-9 and "-"; prefix of its looks' ids
  std::string name;
  std::string kind;  // "base" or "event"; events win where they overlap
  std::string from;  // MM-DD, yearly window (both days included), may run over the new year
  std::string to;
  std::vector<std::pair<std::string, std::string>> dates;  // explicit [start, end] day keys
  std::string motif;
  std::string particles;  // effect kind of the full-window overlay
  std::string tagline;
  Palette palette;
};

struct SeasonCalendar {
  int v = 1;
  std::string updated;  // day key of the calendar's issue date
  std::vector<SeasonDef> seasons;
};

}  // namespace meta
