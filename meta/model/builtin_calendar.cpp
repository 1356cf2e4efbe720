// The calendar the game ships with: four base seasons over the year and five events on top.
#include "meta/model/builtin_calendar.h"

namespace meta {

// Built once, on the first call; callers share the one constant object, and the reference stays
// valid.
const SeasonCalendar& builtinCalendar() {
  // The leading 1 is the format number that `calendarValid` asks for. Yearly seasons give month
  // and day in `from` and `to`, and a range may run over the turn of the year: 12-30 to 01-06.
  // Events that move leave both empty and list full dates instead, here for 2027 and 2028 only, so
  // other years need new entries. Ids and colours keep to the shape `calendarValid` tests: ids of
  // 2 to 24 lower-case letters, digits or hyphens, and a base colour of # with six hex digits.
  static const SeasonCalendar calendar{
      1,
      "2026-11-28",
      {
          {"winter", "Winter", "base", "12-01", "02-28", {}, "snowflake", "snow",
           "Snow is falling on lumora", {"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"}},
          {"spring", "Spring", "base", "03-01", "05-31", {}, "blossom", "petals",
           "Blossoms everywhere", {"#f28cb3", "#5a2a48", "#fff0f6", "#8fd694", "#ffe3ef"}},
          {"summer", "Summer", "base", "06-01", "08-31", {}, "sun", "sunbeams",
           "Sunny days are here", {"#ffbf3c", "#7a3a12", "#fff6dc", "#2ec4c4", "#fff1a8"}},
          {"autumn", "Autumn", "base", "09-01", "11-30", {}, "leaf", "leaves",
           "Golden leaves are falling", {"#e07a2e", "#4a2210", "#fff0e0", "#c4402a", "#ffd08a"}},
          {"newyear", "New Year", "event", "12-30", "01-06", {}, "firework", "confetti",
           "Happy New Year!", {"#6a5cff", "#120f3a", "#f1efff", "#ffd166", "#ff7ad9"}},
          {"halloween", "Halloween", "event", "10-20", "11-02", {}, "pumpkin", "bats",
           "Spooky season is here", {"#ff7a1a", "#1c0f2e", "#ffe9d6", "#8a3cff", "#ffb347"}},
          {"ramadan", "Ramadan", "event", "", "",
           {{"2027-02-08", "2027-03-08"}, {"2028-01-28", "2028-02-25"}}, "crescent", "stars",
           "Ramadan Mubarak", {"#2f6f8f", "#0b1a33", "#eaf6ff", "#f3c86b", "#ffe8a3"}},
          {"eid", "Eid al-Fitr", "event", "", "",
           {{"2027-03-09", "2027-03-14"}, {"2028-02-26", "2028-03-02"}}, "lantern", "lanterns",
           "Eid Mubarak!", {"#1f9e6e", "#0b2a20", "#eafff5", "#f3c86b", "#fff1b8"}},
          {"eidadha", "Eid al-Adha", "event", "", "",
           {{"2027-05-15", "2027-05-19"}, {"2028-05-04", "2028-05-08"}}, "star", "lanterns",
           "Eid Mubarak!", {"#2a8f7a", "#0a2622", "#e9fffa", "#e8b84a", "#fff0c2"}},
      }};
  return calendar;
}

}  // namespace meta
