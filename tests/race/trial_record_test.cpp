// The time trial's record and medals: values dropped alone, merging two copies, medal edges.
#include <gtest/gtest.h>

#include <cmath>

#include "race/medals.h"
#include "race/trial_record.h"

namespace race {
namespace {

// Runs the record and the medal rules on plain values, with no store or game behind them. Records
// go in as JSON text or as filled maps, pass through parse, merge and toJson, and come out
// compared field by field. Medal times are derived from one gold time, and finishing times on both
// sides of every limit are then graded against them.
TEST(TrialRecord, ReadsWhatIsSoundAndDropsTheRestAlone) {
  const TrialRecord r =
      TrialRecord::parse(R"({"best": {"sunny-circuit": 61.5, "night-ring": -3, "sunset-speedway": "fast", "x": 1e99},)"
                         R"( "opponent": "target"})");
  // One sound entry survives three bad neighbours: a negative time, a string, and a number far too
  // large.
  EXPECT_EQ(r.best, (std::map<std::string, double>{{"sunny-circuit", 61.5}}));
  EXPECT_EQ(r.opponent, Opponent::target);
  // An unknown opponent name counts as no choice, so opponentOr falls back to best.
  EXPECT_EQ(TrialRecord::parse(R"({"opponent": "robot"})").opponentOr(), Opponent::best);
  for (const char* text : {"", "[1]", "{", "null", R"({"best": 4})"}) {
    const TrialRecord empty = TrialRecord::parse(text);
    EXPECT_TRUE(empty.best.empty()) << text;
    EXPECT_FALSE(empty.opponent) << text;
  }
  const TrialRecord back = TrialRecord::parse(r.toJson());
  EXPECT_EQ(back.best, r.best);
  EXPECT_EQ(back.opponent, r.opponent);
}

TEST(TrialRecord, MergeKeepsTheBetterTimeOfEachCircuit) {
  TrialRecord stored, mine;
  stored.best = {{"a", 60.0}, {"b", 70.0}};
  stored.opponent = Opponent::none;
  mine.best = {{"a", 61.0}, {"b", 69.0}, {"c", 80.0}};
  const TrialRecord out = TrialRecord::merge(stored, mine);
  EXPECT_EQ(out.best, (std::map<std::string, double>{{"a", 60.0}, {"b", 69.0}, {"c", 80.0}}));
  EXPECT_EQ(out.opponent, Opponent::none) << "mine has made no choice";
  mine.opponent = Opponent::target;
  EXPECT_EQ(TrialRecord::merge(stored, mine).opponent, Opponent::target);
}

TEST(Medals, ATimeAtAMedalsTimeEarnsIt) {
  // From a gold of 60.0 the others follow as 0.97, 1.08 and 1.2 times that value.
  const MedalTimes m = MedalTimes::fromGold(60.001);
  EXPECT_DOUBLE_EQ(m.gold, 60.0) << "medal times are whole hundredths";
  EXPECT_DOUBLE_EQ(m.platinum, 58.2);
  EXPECT_DOUBLE_EQ(m.silver, 64.8);
  EXPECT_DOUBLE_EQ(m.bronze, 72.0);
  // Times are graded as whole hundredths: 72.0049 rounds to 72.00 and earns bronze, while 72.005
  // rounds to 72.01 and earns nothing.
  const std::pair<std::optional<double>, Medal> cases[] = {
      {std::nullopt, Medal::none}, {90.0, Medal::none},    {72.005, Medal::none}, {72.0049, Medal::bronze},
      {72.0, Medal::bronze},       {64.81, Medal::bronze}, {64.8, Medal::silver}, {60.005, Medal::silver},
      {60.004, Medal::gold},       {60.0, Medal::gold},    {58.21, Medal::gold},  {58.2, Medal::platinum},
      {30.0, Medal::platinum},
  };
  for (const auto& [time, medal] : cases) EXPECT_EQ(m.reached(time), medal) << time.value_or(-1);
  EXPECT_EQ(MedalTimes{}.reached(10.0), Medal::none) << "a circuit without a target has no medals";
  EXPECT_EQ(nextMedal(Medal::none), Medal::bronze);
  EXPECT_EQ(nextMedal(Medal::gold), Medal::platinum);
  EXPECT_EQ(nextMedal(Medal::platinum), Medal::none);
}

}  // namespace
}  // namespace race
