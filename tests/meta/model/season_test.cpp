// The running season, the next event and the reward track on the built-in calendar, checked in
// zones with and without daylight saving.
#include <gtest/gtest.h>

#include "meta/model/builtin_calendar.h"
#include "meta/model/reward_track.h"
#include "meta/model/season_calendar.h"
#include "model_fixtures.h"

namespace meta {
namespace {

using test::noon;
using test::TimeZone;

// days counts both ends of the window and daysLeft counts today: 30 December to 6 January is 8
// days, and on the 3rd 4 are left.
struct SeasonCase {
  const char* day;
  const char* id;  // empty: no season
  const char* key;
  const char* start;
  const char* end;
  int days;
  int daysLeft;
};

// A key takes the year in which its window starts, so 3 January 2027 belongs to newyear-2026.
// Events win over the base season around them: winter gives way to newyear on 30 December and is
// back on 7 January.
const SeasonCase kSeasonCases[] = {
    {"2027-01-03", "newyear", "newyear-2026", "2026-12-30", "2027-01-06", 8, 4},
    {"2026-12-29", "winter", "winter-2026", "2026-12-01", "2027-02-28", 90, 62},
    {"2026-12-30", "newyear", "newyear-2026", "2026-12-30", "2027-01-06", 8, 8},
    {"2027-01-07", "winter", "winter-2026", "2026-12-01", "2027-02-28", 90, 53},
    {"2027-10-19", "autumn", "autumn-2027", "2027-09-01", "2027-11-30", 91, 43},
    {"2027-10-20", "halloween", "halloween-2027", "2027-10-20", "2027-11-02", 14, 14},
    {"2027-03-08", "ramadan", "ramadan-2027", "2027-02-08", "2027-03-08", 29, 1},
    {"2027-03-09", "eid", "eid-2027", "2027-03-09", "2027-03-14", 6, 6},
    {"2027-05-17", "eidadha", "eidadha-2027", "2027-05-15", "2027-05-19", 5, 3},
    {"2027-05-31", "spring", "spring-2027", "2027-03-01", "2027-05-31", 92, 1},
    {"2027-11-30", "autumn", "autumn-2027", "2027-09-01", "2027-11-30", 91, 1},
    {"2027-01-06", "newyear", "newyear-2026", "2026-12-30", "2027-01-06", 8, 1},
    {"2028-02-29", "eid", "eid-2028", "2028-02-26", "2028-03-02", 6, 3},
    {"2032-02-29", "", "", "", "", 0, 0},  // leap day outside every window
};

// Each case pairs a zone with a row of the table, so the same days are checked in all the zones.
class ActiveSeasonCases : public ::testing::TestWithParam<std::tuple<const char*, SeasonCase>> {};

TEST_P(ActiveSeasonCases, MatchesTheCalendar) {
  const auto& [zone, c] = GetParam();
  // Must be set before noon() is called, which works in the zone in force at that moment.
  TimeZone tz(zone);
  const auto season = activeSeason(builtinCalendar(), noon(c.day));
  // Wrapped in a string to compare text and not a pointer; the return keeps the checks below from
  // reading a season that is not there.
  if (std::string(c.id).empty()) {
    EXPECT_FALSE(season);
    return;
  }
  ASSERT_TRUE(season) << c.day;
  EXPECT_EQ(season->id, c.id);
  EXPECT_EQ(season->key, c.key);
  EXPECT_EQ(season->start, c.start);
  EXPECT_EQ(season->end, c.end);
  EXPECT_EQ(season->days, c.days);
  EXPECT_EQ(season->daysLeft, c.daysLeft);
}

// Four zones by fourteen rows make 56 tests. Sydney has its summer time while the northern zones
// are on winter time.
INSTANTIATE_TEST_SUITE_P(Zones, ActiveSeasonCases,
                         ::testing::Combine(::testing::Values("UTC", "America/New_York", "Europe/Berlin",
                                                              "Australia/Sydney"),
                                            ::testing::ValuesIn(kSeasonCases)));

// Los Angeles is eight hours behind UTC in winter, so the moment used is 21:00 on the 29th there.
TEST(ActiveSeason, UsesTheLocalDayNotTheUtcOne) {
  TimeZone tz("America/Los_Angeles");
  // 2026-12-30T05:00Z is still the 29th in Los Angeles: winter, not yet New Year.
  EXPECT_EQ(activeSeason(builtinCalendar(), 1'798'606'800'000)->id, "winter");
}

TEST(ActiveSeason, EarlierListedEventWinsATie) {
  SeasonCalendar calendar = builtinCalendar();
  // Index 5 relies on the order of the built-in calendar; if that changes, this moves another
  // entry.
  calendar.seasons[5].from = "12-31";  // halloween now overlaps new year, later in the list
  calendar.seasons[5].to = "01-01";
  TimeZone tz("UTC");
  EXPECT_EQ(activeSeason(calendar, noon("2026-12-31"))->id, "newyear");
}

TEST(SeasonWindow, HandlesMissingAndMalformedWindows) {
  SeasonDef def;
  EXPECT_FALSE(seasonWindow(def, "2027-01-01"));
  def.from = "12-01";
  def.to = "02-28";
  // With a window across the year's end the day decides the year: January looks back to the start
  // in 2026, December ahead to the end in 2027.
  EXPECT_EQ(seasonWindow(def, "2027-01-15")->first, "2026-12-01");
  EXPECT_EQ(seasonWindow(def, "2026-12-15")->second, "2027-02-28");
  EXPECT_FALSE(seasonWindow(def, "2027-06-15"));
  EXPECT_FALSE(seasonWindow(def, "junk"));
  // A window whose ends are not real days holds nothing, rather than a nonsense length.
  SeasonCalendar calendar{1, "2026-11-28", {def}};
  calendar.seasons[0].id = "odd";
  calendar.seasons[0].kind = "base";
  // It has the length and the dash of a month and day but not the digits, so checking the shape
  // alone is not enough.
  calendar.seasons[0].from = "0x-01";
  calendar.seasons[0].to = "zz";
  TimeZone tz("UTC");
  EXPECT_FALSE(activeSeason(calendar, noon("2027-05-01")));
}

struct NextCase {
  const char* day;
  const char* id;  // empty: none within 120 days
  int inDays;
};

class NextEventCases : public ::testing::TestWithParam<NextCase> {};

// Only starts still ahead count: on 3 January newyear is running, so the answer is ramadan, 36
// days on. The rows at 117 and 141 days lie on either side of the 120-day limit.
TEST_P(NextEventCases, FindsTheNextStart) {
  const auto& c = GetParam();
  TimeZone tz("Europe/Berlin");
  const auto next = nextEvent(builtinCalendar(), noon(c.day));
  if (std::string(c.id).empty()) {
    EXPECT_FALSE(next);
    return;
  }
  ASSERT_TRUE(next) << c.day;
  EXPECT_EQ(next->season.id, c.id);
  EXPECT_EQ(next->inDays, c.inDays);
}

INSTANTIATE_TEST_SUITE_P(Builtin, NextEventCases,
                         ::testing::Values(NextCase{"2027-12-01", "newyear", 29}, NextCase{"2027-01-03", "ramadan", 36},
                                           NextCase{"2027-10-19", "halloween", 1}, NextCase{"2027-03-08", "eid", 1},
                                           NextCase{"2027-03-10", "eidadha", 66},
                                           NextCase{"2027-06-25", "halloween", 117},
                                           NextCase{"2027-06-01", "", 0}));  // 141 days away

TEST(NextEvent, NoneWithinTheHorizon) {
  SeasonCalendar calendar = builtinCalendar();
  // Autumn starts 92 days after 1 June, within the limit, so an empty result shows that base
  // seasons are not taken for events.
  calendar.seasons.resize(4);  // base seasons only
  TimeZone tz("UTC");
  EXPECT_FALSE(nextEvent(calendar, noon("2027-06-01")));
}

struct TierCase {
  int days;
  std::array<int, 10> pts;
};

class TierThresholds : public ::testing::TestWithParam<TierCase> {};

// The rows fit the 90-day points times days / 45, held between a quarter and one, then rounded.
// For the last tier 14 days give 330 * 14 / 45 = 102.7, so 103, while 5 and 8 days both give 82.5,
// so 83.
TEST_P(TierThresholds, ScaleWithTheWindow) {
  ActiveSeason season;
  season.id = "winter";
  season.days = GetParam().days;
  const auto tiers = buildTiers(
      season, {{"kart", "Kart paint", "kart paint"}, {"trail", "Boost trails", "boost trail"}}, std::nullopt);
  // An ASSERT, because the loop below indexes ten tiers and must not run on a shorter track.
  ASSERT_EQ(tiers.size(), 10u);
  for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(tiers[k].pts, GetParam().pts[k]) << k;
}

INSTANTIATE_TEST_SUITE_P(Windows, TierThresholds,
                         ::testing::Values(TierCase{8, {3, 6, 11, 18, 25, 34, 44, 55, 68, 83}},
                                           TierCase{5, {3, 6, 11, 18, 25, 34, 44, 55, 68, 83}},
                                           TierCase{14, {3, 8, 14, 22, 31, 42, 54, 68, 84, 103}},
                                           TierCase{29, {6, 16, 29, 45, 64, 87, 113, 142, 174, 213}},
                                           TierCase{90, {10, 25, 45, 70, 100, 135, 175, 220, 270, 330}}));

// With two slots each one gets its own looks: the first on tiers 1 and 2, the second on tiers 7
// and 9, counted from 0.
TEST(RewardTrack, ColumnsForTwoSlotsWithoutCoins) {
  ActiveSeason season;
  season.id = "halloween";
  season.days = 14;
  const auto tiers = buildTiers(
      season, {{"kart", "Kart paint", "kart paint"}, {"trail", "Boost trails", "boost trail"}}, std::nullopt);
  EXPECT_EQ(tiers[0].free, Reward::ofGems(20));
  EXPECT_FALSE(tiers[0].premium);
  EXPECT_EQ(tiers[1].free, Reward::ofGems(20));
  EXPECT_EQ(tiers[1].premium, Reward::ofItem("halloween-kart-deluxe"));
  EXPECT_EQ(tiers[2].free, Reward::ofItem("halloween-kart"));
  EXPECT_EQ(tiers[3].premium, Reward::ofGems(80));
  EXPECT_EQ(tiers[4].free, Reward::ofGems(40));
  EXPECT_EQ(tiers[5].free, Reward::ofItem("fx-halloween"));
  EXPECT_EQ(tiers[7].free, Reward::ofGems(70));
  EXPECT_EQ(tiers[7].premium, Reward::ofItem("halloween-trail-deluxe"));
  EXPECT_EQ(tiers[9].free, Reward::ofItem("halloween-trail"));
  EXPECT_EQ(tiers[9].premium, Reward::ofItem("fx-halloween-gold"));
  // Four gold rewards are named above; the count makes sure that there is exactly one more.
  int premiums = 0;
  for (const auto& tier : tiers) premiums += tier.premium ? 1 : 0;
  EXPECT_EQ(premiums, 5);
}

// Naming a coin unit turns the 20 gems of tier 1 into 200 coins. With no second slot, the late
// tiers go to the same slot, as a deluxe and a night look.
TEST(RewardTrack, OneSlotAndCoins) {
  ActiveSeason season;
  season.id = "spring";
  season.days = 92;
  const auto tiers = buildTiers(season, {{"ball", "Balls", "ball"}}, std::string("coins"));
  EXPECT_EQ(tiers[1].free, Reward::ofCoins(200));
  EXPECT_EQ(tiers[7].premium, Reward::ofItem("spring-ball-deluxe"));
  EXPECT_EQ(tiers[9].free, Reward::ofItem("spring-ball-night"));
}

}  // namespace
}  // namespace meta
