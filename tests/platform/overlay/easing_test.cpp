/*
 * Checks easing curves against a table of known outputs, then samples an overshooting curve across
 * its range to see that it passes 1 and still ends there.
 */
#include <gtest/gtest.h>

#include "platform/overlay/easing.h"

namespace overlay {
namespace {

struct EasingCase {
  const char* name;
  Easing easing;
  float t;
  float expected;
};

TEST(Easing, KnownValues) {
  // Reference values of the CSS timing functions.
  const EasingCase cases[] = {
      {"linear", Easing::lin(), 0.3f, 0.3f},
      {"ease start", Easing::ease(), 0.0f, 0.0f},
      {"ease end", Easing::ease(), 1.0f, 1.0f},
      {"ease middle", Easing::ease(), 0.5f, 0.8024f},
      {"ease-in-out middle", Easing::easeInOut(), 0.5f, 0.5f},
      {"ease-in-out quarter", Easing::easeInOut(), 0.25f, 0.1291f},
      {"ease-in quarter", Easing::easeIn(), 0.25f, 0.0933f},
      {"overshoot before end", Easing::cubic(0.3f, 1.6f, 0.5f, 1.0f), 0.5f, 1.1100f},
      {"clamped below", Easing::ease(), -2.0f, 0.0f},
      {"clamped above", Easing::ease(), 3.0f, 1.0f},
  };
  // The tolerance of 0.002 leaves room for the table's rounding to four decimals and for small
  // numerical error in the curve.
  for (const auto& c : cases) EXPECT_NEAR(c.easing.value(c.t), c.expected, 2e-3) << c.name;
}

TEST(Easing, OvershootingCurveRisesAboveOneAndSettles) {
  const Easing spring = Easing::cubic(0.3f, 1.6f, 0.5f, 1.0f);
  float peak = 0;
  // Takes 101 samples, 0.01 apart with both ends included, so the peak is found without knowing
  // where it lies.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, spring.value(i / 100.0f));
  EXPECT_GT(peak, 1.11f);
  EXPECT_FLOAT_EQ(spring.value(1.0f), 1.0f);
}

}  // namespace
}  // namespace overlay
