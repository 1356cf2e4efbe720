// Records the player's kart during a time trial: a sample every 1/kGhostRate seconds of race
// time, taken between the two race steps around that moment, and one more at the finish.
//
// `begin` reserves room for the longest run kept, so a race step never allocates; a run that
// outlasts it stops recording and yields no ghost. The recorder only reads the kart.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "race/ghost.h"

namespace race {

class Kart;

class GhostRecorder {
 public:
  // A new recording of `kart` (its id) in the looks given ("#rrggbb" or empty), from race time 0.
  void begin(const Kart& kart, std::string paint, std::string trail);
  // After each race step: the kart's state at race time `raceT`.
  void step(double raceT, const Kart& kart);
  // The run is over at `time` (the kart's finish) with these laps: the ghost, or nothing when no
  // recording is under way or the run was too long to keep.
  std::optional<Ghost> finish(double time, const std::vector<double>& lapTimes);
  void stop() { recording_ = false; }

  bool recording() const { return recording_; }
  std::size_t size() const { return ghost_.samples.size(); }

 private:
  void push(const GhostSample& sample);

  Ghost ghost_;
  GhostSample last_;  // the state after the previous step
  double nextT_ = 0.0;
  bool recording_ = false;
  bool overflow_ = false;
};

// A kart's state as a sample at race time `t`.
GhostSample sampleOf(const Kart& kart, double t);

}  // namespace race
