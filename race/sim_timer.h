// How the simulation counts its timers: plain seconds counted down (or a charge counted up) by
// the step length, then compared strictly with the rules' numbers.
//
// A timer that is a whole number of steps long must run out on exactly that step: a 1.4 s nitro
// boosts for 84 steps of 1/60 s, a 3 s box respawn keeps the box away for 180. Counted in single
// precision the sum of the steps falls a few millionths of a second short and the timer runs one
// step more. Timers are therefore held in double precision, whose rounding over the longest timer
// stays far below a nanosecond, and what is left of that rounding is taken out here: a countdown
// within kGrain of zero is zero, and a threshold is passed only by more than kGrain. No step is
// anywhere near that short, so nothing else changes.
#pragma once

#include <cmath>

namespace race::sim_timer {

inline constexpr double kGrain = 1e-9;

// One step of a countdown: `t` −= `dt`, a remainder within the grain of zero being zero.
inline void countDown(double& t, double dt) {
  t -= dt;
  if (std::fabs(t) < kGrain) t = 0.0;
}

// `value` > `limit` and `value` < `limit` as exact arithmetic would decide them.
inline bool above(double value, double limit) { return value > limit + kGrain; }
inline bool below(double value, double limit) { return value < limit - kGrain; }

// Whole seconds left on a countdown, ceil(`t`) as exact arithmetic gives it: 3 at exactly 3 s.
inline int wholeSecondsLeft(double t) { return static_cast<int>(std::ceil(t - kGrain)); }

}  // namespace race::sim_timer
