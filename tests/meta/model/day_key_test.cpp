// Day keys follow the local calendar in any zone, roll over out-of-range days and count whole
// days across daylight-saving changes.
#include <gtest/gtest.h>

#include <cmath>

#include "meta/model/day_key.h"
#include "model_fixtures.h"

namespace meta {
namespace {

using test::TimeZone;

// 2027-01-01T03:30:00Z
constexpr std::int64_t kNewYearUtc = 1'798'774'200'000;

// The instant is 03:30 UTC on 1 January: 19:30 the evening before in Los Angeles, eight hours
// behind, and 12:30 the same day in Tokyo, nine hours ahead. Each zone object lives in its own
// block so that the two settings do not overlap.
TEST(DayKey, LocalDateFollowsTheZone) {
  {
    TimeZone zone("America/Los_Angeles");
    EXPECT_EQ(dayKey(kNewYearUtc), "2026-12-31");
    EXPECT_EQ(utcDayKey(kNewYearUtc), "2027-01-01");
  }
  {
    TimeZone zone("Asia/Tokyo");
    EXPECT_EQ(dayKey(kNewYearUtc), "2027-01-01");
  }
}

TEST(DayKey, ParseDayIsLocalMidnightAndRollsOver) {
  TimeZone zone("Europe/Berlin");
  const auto midnight = parseDay("2027-01-05");
  ASSERT_TRUE(midnight);
  EXPECT_EQ(dayKey(*midnight), "2027-01-05");
  // One millisecond earlier is already the previous day, so parseDay returns the very first
  // instant of the date.
  EXPECT_EQ(dayKey(*midnight - 1), "2027-01-04");
  // 2027 has no 29 February, so the day rolls into March; 2028 is a leap year, and there the two
  // dates stay apart.
  EXPECT_EQ(parseDay("2027-02-29"), parseDay("2027-03-01"));
  EXPECT_EQ(parseDay("2027-12-32"), parseDay("2028-01-01"));
  EXPECT_NE(parseDay("2028-02-29"), parseDay("2028-03-01"));
  for (const char* bad : {"", "2027-1-05", "2027/01/05", "20x7-01-05", "2027-01-05 ", "abcdefghij"})
    EXPECT_FALSE(parseDay(bad)) << bad;
}

// days counts both ends: 27 to 29 March is 3, and a day to itself is 1. With the ends reversed, 3
// January back to 1 January is -2 + 1 = -1.
struct CountCase {
  const char* zone;
  const char* a;
  const char* b;
  int days;
};

class DayCountAcrossZones : public ::testing::TestWithParam<CountCase> {};

TEST_P(DayCountAcrossZones, CountsWholeDays) {
  const auto& c = GetParam();
  TimeZone zone(c.zone);
  EXPECT_EQ(dayCount(c.a, c.b), c.days);
}

// Berlin's clocks go forward on 28 March 2027, so only 47 hours lie between the midnights of the
// 27th and the 29th. Dividing by 24 and cutting off would give 1 day instead of 2, and a count of
// 2 instead of 3.
INSTANTIATE_TEST_SUITE_P(DaylightSaving, DayCountAcrossZones,
                         ::testing::Values(
                             // Spring forward and fall back, in both hemispheres and with a half-hour shift.
                             CountCase{"Europe/Berlin", "2027-03-27", "2027-03-29", 3},
                             CountCase{"Europe/Berlin", "2027-10-30", "2027-11-01", 3},
                             CountCase{"America/New_York", "2027-03-01", "2027-05-31", 92},
                             CountCase{"America/New_York", "2026-12-01", "2027-02-28", 90},
                             CountCase{"Australia/Sydney", "2027-04-03", "2027-04-05", 3},
                             CountCase{"Australia/Lord_Howe", "2027-10-02", "2027-10-04", 3},
                             CountCase{"UTC", "2027-01-03", "2027-01-03", 1},
                             CountCase{"UTC", "2027-01-03", "2027-01-01", -1}));

// Counting calendar days is the rounded difference of the two local midnights, in every zone.
TEST(DayKey, CountEqualsRoundedMidnightDifference) {
  for (const char* name : {"Europe/Berlin", "America/Santiago", "Australia/Lord_Howe", "Asia/Tehran"}) {
    TimeZone zone(name);
    const std::string start = "2026-12-20";
    // Runs for more than two years in steps of three days, so the spans cover clock changes in
    // both directions.
    for (int n = 0; n < 800; n += 3) {
      const std::string end = addDays(start, n);
      const double ms = static_cast<double>(*parseDay(end) - *parseDay(start));
      // Rounding absorbs the hour or half hour that a clock change adds or removes; the 1 added
      // counts the first day too.
      EXPECT_EQ(dayCount(start, end), static_cast<int>(std::llround(ms / kDayMs)) + 1) << name << " " << end;
      EXPECT_EQ(dayKey(*parseDay(end)), end) << name;
    }
  }
}

// A day is not a fixed 24 hours here: 28 March 2027 has 23 in Berlin. The result must still be the
// next date on the calendar.
TEST(DayKey, AddDaysKeepsCalendarDaysOverAChange) {
  TimeZone zone("Europe/Berlin");
  EXPECT_EQ(addDays("2027-03-27", 1), "2027-03-28");
  EXPECT_EQ(addDays("2027-03-28", 1), "2027-03-29");
  EXPECT_EQ(addDays("2027-12-31", 1), "2028-01-01");
  EXPECT_EQ(addDays("2028-02-28", 1), "2028-02-29");
  EXPECT_EQ(addDays("2027-03-01", -1), "2027-02-28");
  EXPECT_EQ(addDays("2027-02-29", 0), "2027-03-01");  // rolled over like parseDay
  // A malformed key gives an empty string, whereas dayCount and localNoon below give an empty
  // optional.
  EXPECT_EQ(addDays("bad", 1), "");
}

TEST(DayKey, MalformedKeysCountNothing) {
  EXPECT_FALSE(dayCount("2027-01-01", "soon"));
  EXPECT_FALSE(localNoon("2027-01"));
}

}  // namespace
}  // namespace meta
