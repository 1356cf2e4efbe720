// Day keys on the local calendar through the C library's localtime and mktime, which know the
// zone's daylight-saving rules. Counting and stepping days needs no zone at all: the rounded
// difference of two local midnights is the difference of their calendar day numbers, because a
// daylight-saving shift is far less than half a day, so those are done with plain calendar
// arithmetic, which is also much cheaper than mktime.
#include "meta/model/day_key.h"

#include <cstdio>
#include <ctime>

namespace meta {
namespace {

std::time_t toTime(std::int64_t wallMs) {
  // Floor division, so times before the epoch fall on the right second.
  std::int64_t seconds = wallMs / 1000;
  if (wallMs % 1000 < 0) --seconds;
  return static_cast<std::time_t>(seconds);
}

std::string format(const std::tm& tm) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return text;
}

// The date of a wall-clock time on the local calendar or in UTC, as YYYY-MM-DD.
std::string dateOf(std::int64_t wallMs, bool local) {
  const std::time_t t = toTime(wallMs);
  std::tm tm{};
#ifdef _WIN32
  const bool ok = (local ? localtime_s(&tm, &t) : gmtime_s(&tm, &t)) == 0;
#else
  const bool ok = (local ? localtime_r(&t, &tm) : gmtime_r(&t, &tm)) != nullptr;
#endif
  return ok ? format(tm) : std::string{};
}

struct Ymd {
  int y, m, d;
};

std::optional<Ymd> splitKey(std::string_view key) {
  if (key.size() != 10 || key[4] != '-' || key[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8};
  const int lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (int i = 0; i < lengths[p]; ++i) {
      const char c = key[static_cast<std::size_t>(starts[p]) + static_cast<std::size_t>(i)];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  return Ymd{parts[0], parts[1], parts[2]};
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm); the day may run
// past the month's end and the month past the year's, as mktime allows.
std::int64_t dayNumber(Ymd day) {
  std::int64_t y = day.y + (day.m - 1) / 12;
  std::int64_t m = (day.m - 1) % 12 + 1;
  if (m < 1) m += 12, y -= 1;
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + (day.d - 1);
}

std::string fromDayNumber(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(y), static_cast<long long>(m),
                static_cast<long long>(d));
  return text;
}

// Wall-clock ms of `hour` o'clock local time on a day key, letting out-of-range days and months
// roll over; nullopt when the key is malformed or the time cannot be represented.
std::optional<std::int64_t> localMs(std::string_view key, int hour) {
  const auto day = splitKey(key);
  if (!day) return std::nullopt;
  std::tm tm{};
  tm.tm_year = day->y - 1900;
  tm.tm_mon = day->m - 1;
  tm.tm_mday = day->d;
  tm.tm_hour = hour;
  tm.tm_isdst = -1;  // let the zone's rules decide
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<std::int64_t>(t) * 1000;
}

}  // namespace

std::string dayKey(std::int64_t wallMs) { return dateOf(wallMs, true); }

std::string utcDayKey(std::int64_t wallMs) { return dateOf(wallMs, false); }

std::optional<std::int64_t> parseDay(std::string_view key) { return localMs(key, 0); }

std::optional<std::int64_t> localNoon(std::string_view key) { return localMs(key, 12); }

std::optional<int> dayCount(std::string_view a, std::string_view b) {
  const auto from = splitKey(a);
  const auto to = splitKey(b);
  if (!from || !to) return std::nullopt;
  return static_cast<int>(dayNumber(*to) - dayNumber(*from)) + 1;
}

std::string addDays(std::string_view key, int n) {
  auto day = splitKey(key);
  if (!day) return {};
  return fromDayNumber(dayNumber(*day) + n);
}

}  // namespace meta
