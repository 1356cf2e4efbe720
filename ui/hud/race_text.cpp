/*
 * Formats numbers as text, rounding to whole hundredths before splitting them, so no part can show
 * 60 seconds.
 */
#include "ui/hud/race_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ui {

std::string formatTime(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // 65.25 s gives 6525 hundredths: 1 minute and 525 left, hence "1:05.25".
  const long long hundredths = std::llround(seconds * 100.0);
  const long long minutes = hundredths / 6000;
  const long long rest = hundredths % 6000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld.%02lld", minutes, rest / 100, rest % 100);
  return buf;
}

std::string ordinalSuffix(int n) {
  // 112 leaves 12 and takes "th"; 122 leaves 22 and takes "nd".
  const int a = std::abs(n % 100);
  if (a >= 11 && a <= 13) return "th";
  switch (a % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

std::string ordinal(int n) { return std::to_string(n) + ordinalSuffix(n); }

std::string gapText(double seconds) {
  if (!std::isfinite(seconds)) seconds = 0;
  const long long hundredths = std::llround(std::fabs(seconds) * 100.0);
  // The sign is chosen after rounding, so -0.004 reads "±0.00".
  const char* sign = hundredths == 0 ? "±" : (seconds < 0 ? "−" : "+");
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%lld.%02lld", sign, hundredths / 100, hundredths % 100);
  return buf;
}

std::string countOf(int n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 || n == -1 ? one : many);
}

}  // namespace ui
