// A kart stepped on its own on the first circuit, 100 m along it on the centre line: no game,
// scene or rivals around it. Fixtures that show the kart follow it after each step (afterStep).
#pragma once

#include <gtest/gtest.h>

#include "race/kart.h"
#include "race_fixtures.h"

namespace race::testing {

// One frame at 60 frames a second.
inline constexpr float kStep = 1.0f / 60.0f;

class KartOnTrack : public ::testing::Test {
 protected:
  void SetUp() override { kart.place(track, 100.0f, 0.0f); }

  // Runs after every step.
  virtual void afterStep() {}

  // `n` steps with the same input.
  void step(ControlInput in, int n = 1) {
    for (int i = 0; i < n; ++i) {
      kart.update(kStep, in, track, events);
      afterStep();
    }
  }

  // Steps in place on the centre line, so a long drift never reaches the kerb or the wall.
  void stepInPlace(ControlInput in, int n = 1) {
    const world::TrackPoint q = track.at(100.0f, 0.0f);
    for (int i = 0; i < n; ++i) {
      kart.pos = q.p;
      kart.update(kStep, in, track, events);
      afterStep();
    }
  }

  const world::Track& track = circuit(0);
  Kart kart{"kart-oobi", {"You", false}};
  FrameEvents events;
};

}  // namespace race::testing
