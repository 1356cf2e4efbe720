// A ghost: one recorded run of a kart, as plain samples on the race clock, and the kart's state
// at any moment of it by interpolation between the two samples around that moment.
//
// A ghost is only ever shown: the race never steps, hits or counts it. Samples are taken at a
// fixed rate (kGhostRate) from the start of the race, plus one at the finish, so the last
// sample's time is the run's time. Lap times are those of the run, so the moment the ghost
// crossed each lap line is known exactly rather than read off the samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace race {

inline constexpr double kGhostRate = 20.0;          // samples per second of race time
inline constexpr double kMaxGhostTime = 20.0 * 60;  // a longer run is not kept
inline constexpr std::size_t kMaxGhostSamples = static_cast<std::size_t>(kMaxGhostTime * kGhostRate) + 2;
inline constexpr std::size_t kMaxGhostLaps = 9;

// What the view needs of a kart at one moment.
struct GhostSample {
  float t = 0.0f;  // race time, seconds
  float x = 0.0f;
  float z = 0.0f;
  float heading = 0.0f;
  float speed = 0.0f;
  float slide = 0.0f;
  float hop = 0.0f;
  std::int8_t driftDir = 0;  // -1, 0 or 1 while drifting
  std::uint8_t charge = 0;   // mini-turbo level 0..3
  bool boost = false;
  bool offroad = false;
};

struct Ghost {
  std::string kart;   // kart id
  std::string paint;  // "#rrggbb" of the kart paint in use, or empty
  std::string trail;  // "#rrggbb" of the boost trail in use, or empty
  double time = 0.0;  // the run's time: the last sample's
  std::vector<double> lapTimes;
  std::vector<GhostSample> samples;  // t strictly increasing, the first at 0

  // The state at race time `t`: interpolated between the samples around it, held at the first
  // sample before the start and at the last after the finish. `hint` is the index of the sample
  // found last time; playback moves forward, so the search is usually a step or two.
  GhostSample at(double t, std::size_t& hint) const;

  // The race time at which the ghost crossed the line ending lap `lap` (1-based); the finish for
  // the last lap, and a negative value past it.
  double lapLineTime(int lap) const;
};

}  // namespace race
