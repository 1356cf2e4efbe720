/*
 * Checks the functions that turn numbers into race texts against tables of inputs and expected
 * strings, printing the input of a row that fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/hud/race_text.h"

namespace ui {
namespace {

// Rounding comes before the split: 59.996 becomes 60.00 and so 1:00.00, never 0:60.00. Negative
// and NaN times read as zero.
TEST(FormatTime, RoundsToHundredthsThenSplitsMinutes) {
  const std::pair<double, const char*> cases[] = {
      {0, "0:00.00"},        {9.5, "0:09.50"},    {65.25, "1:05.25"},
      {600, "10:00.00"},     {59.996, "1:00.00"}, {59.994, "0:59.99"},
      {119.999, "2:00.00"},  {0.004, "0:00.00"},  {0.005, "0:00.01"},
      {3599.99, "59:59.99"}, {-2, "0:00.00"},     {std::numeric_limits<double>::quiet_NaN(), "0:00.00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(formatTime(seconds), text) << seconds;
}

// The last two digits decide before the last one: 11 and 111 take th, 21 and 101 take st.
TEST(Ordinal, EnglishSuffixes) {
  const std::pair<int, const char*> cases[] = {
      {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},   {5, "5th"},   {10, "10th"},
      {11, "11th"},   {12, "12th"},   {13, "13th"},   {21, "21st"}, {22, "22nd"}, {23, "23rd"},
      {101, "101st"}, {111, "111th"}, {112, "112th"}, {0, "0th"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(ordinal(n), text) << n;
}

// The sign is chosen after rounding, so -0.004 gets ± instead of a minus; 65 stays in seconds,
// without minutes.
TEST(GapText, SignedHundredthsWithATrueMinus) {
  const std::pair<double, const char*> cases[] = {
      {-0.84, "−0.84"},  {1.2, "+1.20"},   {-12.345, "−12.35"}, {0.004, "±0.00"},
      {-0.004, "±0.00"}, {0.005, "+0.01"}, {65.0, "+65.00"},    {std::numeric_limits<double>::quiet_NaN(), "±0.00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(gapText(seconds), text) << seconds;
}

// Only exactly 1 is singular; 21 stays plural, unlike its ordinal 21st.
TEST(CountOf, OneTakesTheSingular) {
  const std::pair<int, const char*> cases[] = {
      {0, "0 cups"}, {1, "1 cup"}, {2, "2 cups"}, {11, "11 cups"}, {21, "21 cups"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(countOf(n, "cup", "cups"), text) << n;
}

}  // namespace
}  // namespace ui
