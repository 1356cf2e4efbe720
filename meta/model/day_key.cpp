// Day keys on the local calendar through the C library's localtime and mktime, which know the
// zone's daylight-saving rules.
#include "meta/model/day_key.h"

#include <cmath>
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

bool localTm(std::time_t t, std::tm& out) {
#ifdef _WIN32
  return localtime_s(&out, &t) == 0;
#else
  return localtime_r(&t, &out) != nullptr;
#endif
}

bool utcTm(std::time_t t, std::tm& out) {
#ifdef _WIN32
  return gmtime_s(&out, &t) == 0;
#else
  return gmtime_r(&t, &out) != nullptr;
#endif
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
      const char c = key[static_cast<std::size_t>(starts[p] + i)];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  return Ymd{parts[0], parts[1], parts[2]};
}

// Local time of a calendar day at `hour`, letting out-of-range days and months roll over.
std::optional<std::tm> localDay(const Ymd& day, int hour, std::time_t& out) {
  std::tm tm{};
  tm.tm_year = day.y - 1900;
  tm.tm_mon = day.m - 1;
  tm.tm_mday = day.d;
  tm.tm_hour = hour;
  tm.tm_isdst = -1;  // let the zone's rules decide
  out = std::mktime(&tm);
  if (out == static_cast<std::time_t>(-1)) return std::nullopt;
  return tm;
}

}  // namespace

std::string dayKey(std::int64_t wallMs) {
  std::tm tm{};
  if (!localTm(toTime(wallMs), tm)) return {};
  return format(tm);
}

std::string utcDayKey(std::int64_t wallMs) {
  std::tm tm{};
  if (!utcTm(toTime(wallMs), tm)) return {};
  return format(tm);
}

std::optional<std::int64_t> parseDay(std::string_view key) {
  const auto day = splitKey(key);
  std::time_t t = 0;
  if (!day || !localDay(*day, 0, t)) return std::nullopt;
  return static_cast<std::int64_t>(t) * 1000;
}

std::optional<std::int64_t> localNoon(std::string_view key) {
  const auto day = splitKey(key);
  std::time_t t = 0;
  if (!day || !localDay(*day, 12, t)) return std::nullopt;
  return static_cast<std::int64_t>(t) * 1000;
}

std::optional<int> dayCount(std::string_view a, std::string_view b) {
  const auto from = parseDay(a);
  const auto to = parseDay(b);
  if (!from || !to) return std::nullopt;
  // Rounding absorbs the hour a daylight-saving change adds or takes away.
  return static_cast<int>(std::llround(static_cast<double>(*to - *from) / kDayMs)) + 1;
}

std::string addDays(std::string_view key, int n) {
  auto day = splitKey(key);
  if (!day) return {};
  day->d += n;
  std::time_t t = 0;
  const auto tm = localDay(*day, 12, t);  // noon: never skipped or doubled by a DST change
  return tm ? format(*tm) : std::string{};
}

}  // namespace meta
