// The stick's radial dead zone and response curve, and the triggers' rest, as tables.
#include "race/stick_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace race {
namespace {

TEST(StickResponse, RadialDeadZoneThenStretchedTravelThenCurve) {
  struct Case {
    float x, y, deadzone, sensitivity, steer;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0.0f, 0.0f, 0.15f, 1.0f, 0.0f},
      {0.1f, 0.0f, 0.15f, 1.0f, 0.0f},
      {0.5f, 0.0f, 0.15f, 1.0f, 0.35f / 0.85f},
      {-0.5f, 0.0f, 0.15f, 1.0f, -0.35f / 0.85f},
      {1.0f, 0.0f, 0.15f, 1.0f, 1.0f},
      {0.15f, 0.0f, 0.15f, 1.0f, 0.0f},  // the edge itself is still at rest
      {0.12f, 0.12f, 0.15f, 1.0f, 0.12f / std::hypot(0.12f, 0.12f) * (std::hypot(0.12f, 0.12f) - 0.15f) / 0.85f},
      {0.1f, -0.1f, 0.15f, 1.0f, 0.0f},           // a resting tilt inside the circle
      {0.0f, 1.0f, 0.15f, 1.0f, 0.0f},            // straight up steers nothing
      {0.5f, 0.0f, 0.0f, 1.0f, 0.5f},             // no dead zone: linear
      {0.5f, 0.0f, 0.0f, 2.0f, std::sqrt(0.5f)},  // more sensitive: more steer part-way
      {0.5f, 0.0f, 0.0f, 0.5f, 0.25f},            // less sensitive: less
      {1.0f, 0.0f, 0.4f, 0.5f, 1.0f},             // full travel is full steer always
      {2.0f, 0.0f, 0.15f, 1.0f, 1.0f},            // out of range clamps
      {nan, 0.0f, 0.15f, 1.0f, 0.0f},
      {0.5f, 0.0f, 0.15f, nan, 0.35f / 0.85f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " dz " << c.deadzone << " s " << c.sensitivity);
    EXPECT_NEAR(stickSteer(c.x, c.y, {c.deadzone, c.sensitivity}), c.steer, 1e-5f);
  }
}

TEST(StickResponse, SteerGrowsSteadilyFromTheDeadZoneEdge) {
  float last = 0.0f;
  for (int i = 0; i <= 100; ++i) {
    const float s = stickSteer(static_cast<float>(i) / 100.0f, 0.0f, {});
    EXPECT_GE(s, last) << i;
    EXPECT_LE(s - last, 0.03f) << "no jump at " << i;
    last = s;
  }
  EXPECT_EQ(last, 1.0f);
}

TEST(StickResponse, TriggersRestAtTheirLowEnd) {
  EXPECT_EQ(triggerAmount(0.0f), 0.0f);
  EXPECT_EQ(triggerAmount(0.04f), 0.0f);
  EXPECT_NEAR(triggerAmount(0.525f), 0.5f, 1e-5f);
  EXPECT_EQ(triggerAmount(1.0f), 1.0f);
  EXPECT_EQ(triggerAmount(std::numeric_limits<float>::infinity()), 0.0f);
}

}  // namespace
}  // namespace race
