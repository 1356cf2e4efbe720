/*
 * Derives the four medal times from one gold time and finds the best medal a run earns. Both the
 * stored times and the comparison go through the same rounding to hundredths, so the result agrees
 * with the time shown.
 */
#include "race/medals.h"

#include <cmath>

namespace race {

namespace {

// Times as the player reads them: whole hundredths of a second.
long long hundredths(double seconds) { return std::llround(seconds * 100.0); }
double toHundredths(double seconds) { return static_cast<double>(hundredths(seconds)) / 100.0; }

}  // namespace

MedalTimes MedalTimes::fromGold(double gold) {
  // Each factor is applied to the unrounded gold, then rounded: gold 60 gives 72, 64.8, 60 and
  // 58.2.
  return {toHundredths(gold * kBronzeFactor), toHundredths(gold * kSilverFactor), toHundredths(gold),
          toHundredths(gold * kPlatinumFactor)};
}

double MedalTimes::of(Medal medal) const {
  switch (medal) {
    case Medal::bronze: return bronze;
    case Medal::silver: return silver;
    case Medal::gold: return gold;
    case Medal::platinum: return platinum;
    case Medal::none: break;
  }
  return 0.0;
}

Medal MedalTimes::reached(std::optional<double> time) const {
  // A gold of zero or less means no medal times are set.
  if (!time || gold <= 0.0) return Medal::none;
  // Best first, so the first match wins. With gold 60, a run of 64.804 counts as 6480 hundredths
  // and still earns silver.
  for (const Medal m : {Medal::platinum, Medal::gold, Medal::silver, Medal::bronze}) {
    if (hundredths(*time) <= hundredths(of(m))) return m;
  }
  return Medal::none;
}

Medal nextMedal(Medal medal) {
  switch (medal) {
    case Medal::none: return Medal::bronze;
    case Medal::bronze: return Medal::silver;
    case Medal::silver: return Medal::gold;
    case Medal::gold: return Medal::platinum;
    case Medal::platinum: break;
  }
  return Medal::none;
}

const char* medalName(Medal medal) {
  switch (medal) {
    case Medal::bronze: return "Bronze";
    case Medal::silver: return "Silver";
    case Medal::gold: return "Gold";
    case Medal::platinum: return "Platinum";
    case Medal::none: break;
  }
  return "";
}

const char* medalIcon(Medal medal) {
  switch (medal) {
    case Medal::bronze: return "🥉";
    case Medal::silver: return "🥈";
    case Medal::gold: return "🥇";
    case Medal::platinum: return "💎";
    case Medal::none: break;
  }
  return "";
}

}  // namespace race
