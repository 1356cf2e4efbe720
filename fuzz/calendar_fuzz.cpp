// A cached or downloaded season calendar of any content: reading it must not crash, a calendar
// that reads must survive the trip back to JSON, and working out seasons on it must hold up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "meta/model/calendar_json.h"
#include "meta/model/reward_track.h"
#include "meta/model/season_calendar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto calendar = meta::parseCalendar(text);
  if (!calendar) return 0;
  const auto again = meta::parseCalendar(meta::toJson(*calendar).dump());
  if (!again || meta::toJson(*again) != meta::toJson(*calendar)) __builtin_trap();

  // A few days around the turn of a year and a leap day.
  for (std::int64_t day : {1'798'761'600'000LL, 1'803'859'200'000LL, 1'835'395'200'000LL}) {
    if (const auto season = meta::activeSeason(*calendar, day)) {
      if (season->daysLeft < 1) __builtin_trap();
      const auto tiers = meta::buildTiers(*season, {{"kart", "Kart paint", "kart paint"}}, std::nullopt);
      if (tiers.size() != 10) __builtin_trap();
    }
    if (const auto next = meta::nextEvent(*calendar, day))
      if (next->inDays < 1 || next->inDays > 120) __builtin_trap();
  }
  return 0;
}
