// Calendar days as the meta layer counts them: day keys (YYYY-MM-DD) of the LOCAL date, compared
// as text. Daylight-saving changes never shift a day: counts round whole days.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace meta {

inline constexpr std::int64_t kDayMs = 86'400'000;

// Local date of a wall-clock time (ms since the epoch).
std::string dayKey(std::int64_t wallMs);
// UTC date of a wall-clock time, for the usage ping.
std::string utcDayKey(std::int64_t wallMs);
// Local midnight of a day key, in wall-clock ms; an out-of-range day rolls over into the next
// month (2027-02-29 is 2027-03-01). nullopt when the text is not of the form YYYY-MM-DD.
std::optional<std::int64_t> parseDay(std::string_view key);
// Whole days from a to b, both counted (a day to itself is 1); nullopt on a malformed key.
std::optional<int> dayCount(std::string_view a, std::string_view b);
// The day key n calendar days after a valid key.
std::string addDays(std::string_view key, int n);
// Wall-clock ms of 12:00 local time on a day key (the debug hook pins "now" there).
std::optional<std::int64_t> localNoon(std::string_view key);

}  // namespace meta
