// The text formats every screen uses: race times as minutes, a colon and seconds with two
// decimals ("1:05.25"), English ordinals ("1st", "12th", "22nd"), signed gaps ("−0.84") and
// counts ("1 cup", "2 cups").
#pragma once

#include <string>

namespace ui {

// Rounded to the nearest hundredth first, so 59.996 s reads "1:00.00". Negative or non-finite
// times read "0:00.00".
std::string formatTime(double seconds);

// n followed by "st", "nd", "rd" or "th"; 11, 12 and 13 (and 111, 112, ...) take "th".
std::string ordinal(int n);

// Only the letters of `ordinal` ("st", "nd", "rd", "th").
std::string ordinalSuffix(int n);

// A gap to a ghost in seconds with two decimals and its sign: "−0.84" ahead (a true minus sign),
// "+1.20" behind. Under half a hundredth either way reads "±0.00".
std::string gapText(double seconds);

// n and the word for that many: `one` for 1 (and -1), `many` otherwise ("0 wins", "1 win").
std::string countOf(int n, const std::string& one, const std::string& many);

}  // namespace ui
