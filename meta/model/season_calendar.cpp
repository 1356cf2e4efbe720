// The running season and the next event. Windows are found by comparing day keys as text, which
// orders them by date; a window whose ends are not real day keys holds no day.
#include "meta/model/season_calendar.h"

#include <algorithm>
#include <cstdio>

#include "meta/model/day_key.h"

namespace meta {
namespace {

// Four-digit padding keeps the keys comparable as text: 2025 and "12-15" give "2025-12-15".
std::string yearOf(int year, const std::string& monthDay) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-", year);
  return text + monthDay;
}

// A window that holds the day and whose ends are real day keys, with its length.
struct Window {
  std::string start, end;
  int days;
};

// seasonWindow only compares text, so a match is kept here only if dayCount can also measure it;
// that count becomes the window's length.
std::optional<Window> windowOn(const SeasonDef& season, std::string_view day) {
  auto range = seasonWindow(season, day);
  if (!range) return std::nullopt;
  const auto days = dayCount(range->first, range->second);
  if (!days) return std::nullopt;
  return Window{std::move(range->first), std::move(range->second), *days};
}

}  // namespace

std::optional<std::pair<std::string, std::string>> seasonWindow(const SeasonDef& season, std::string_view day) {
  if (!season.dates.empty()) {
    // Explicit dates replace the yearly window altogether, and the first listed range that holds
    // the day wins.
    for (const auto& [start, end] : season.dates)
      if (start <= day && day <= end) return std::pair{start, end};
    return std::nullopt;
  }
  // The length check also keeps the substr(5) below within the text.
  if (season.from.empty() || season.to.empty() || day.size() < 10) return std::nullopt;
  int year = 0;
  for (char c : day.substr(0, 4)) {
    if (c < '0' || c > '9') return std::nullopt;
    year = year * 10 + (c - '0');
  }
  const std::string_view monthDay = day.substr(5);
  if (season.from <= season.to) {
    if (season.from <= monthDay && monthDay <= season.to)
      return std::pair{yearOf(year, season.from), yearOf(year, season.to)};
    return std::nullopt;
  }
  // Over the new year.
  if (monthDay >= season.from) return std::pair{yearOf(year, season.from), yearOf(year + 1, season.to)};
  // Here the window began last year: with from "12-15" and to "01-05", the day 2026-01-03 gives
  // 2025-12-15 to 2026-01-05.
  if (monthDay <= season.to) return std::pair{yearOf(year - 1, season.from), yearOf(year, season.to)};
  return std::nullopt;
}

std::optional<ActiveSeason> activeSeason(const SeasonCalendar& calendar, std::int64_t nowMs) {
  const std::string today = dayKey(nowMs);
  // One full pass per kind lets an event win wherever it is listed; within a kind the first match
  // wins.
  for (const char* kind : {"event", "base"}) {
    for (const auto& season : calendar.seasons) {
      if (season.kind != kind) continue;
      auto window = windowOn(season, today);
      if (!window) continue;
      ActiveSeason active;
      static_cast<SeasonDef&>(active) = season;
      // Taken from the window's start, so the key stays the same when the window crosses the new
      // year. It and daysLeft must be read before start and end are moved out below.
      active.key = season.id + "-" + window->start.substr(0, 4);
      active.days = window->days;
      active.daysLeft = std::max(1, dayCount(today, window->end).value_or(1));
      active.start = std::move(window->start);
      active.end = std::move(window->end);
      return active;
    }
  }
  return std::nullopt;
}

std::optional<NextEvent> nextEvent(const SeasonCalendar& calendar, std::int64_t nowMs) {
  const std::string today = dayKey(nowMs);
  for (int n = 1; n <= 120; ++n) {
    const std::string day = addDays(today, n);
    for (const auto& season : calendar.seasons) {
      if (season.kind != "event") continue;
      const auto window = seasonWindow(season, day);
      // Only a window's first day matches, so an event already under way is passed over until its
      // next start.
      if (window && window->first == day) return NextEvent{season, n};
    }
  }
  return std::nullopt;
}

bool runsSeasonsAhead(const SeasonCalendar& calendar, std::int64_t nowMs) {
  constexpr std::int64_t kDayMs = 86'400'000;
  // Day 0 is today, so a season running now answers at once.
  for (int n = 0; n <= 366; ++n)
    if (activeSeason(calendar, nowMs + n * kDayMs)) return true;
  return false;
}

}  // namespace meta
