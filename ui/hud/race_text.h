// The two text formats every screen uses: race times as minutes, a colon and seconds with two
// decimals ("1:05.25"), and English ordinals ("1st", "12th", "22nd").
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

}  // namespace ui
