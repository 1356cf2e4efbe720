// The stick's dead zone and response curve, and the triggers' rest.
#include "race/stick_response.h"

#include <algorithm>
#include <cmath>

namespace race {

namespace {

constexpr float kTriggerRest = 0.05f;

}  // namespace

float stickSteer(float x, float y, const StickTuning& tuning) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.0f;
  x = std::clamp(x, -1.0f, 1.0f);
  y = std::clamp(y, -1.0f, 1.0f);
  const float deadzone = std::clamp(tuning.deadzone, 0.0f, 0.9f);
  const float sensitivity = std::clamp(std::isfinite(tuning.sensitivity) ? tuning.sensitivity : 1.0f, 0.25f, 4.0f);
  const float radius = std::hypot(x, y);
  // A radius of 0 always ends here, even with no dead zone, so the division by radius below never
  // meets zero.
  if (radius <= deadzone) return 0.0f;
  // With a dead zone of 0.15, a radius of 0.575 gives 0.425 / 0.85 = 0.5. A corner of the square
  // has a radius of about 1.41, hence the cap.
  const float past = std::min(1.0f, (radius - deadzone) / (1.0f - deadzone));
  // A half-way 0.5 becomes about 0.71 at sensitivity 2 and 0.25 at sensitivity 0.5.
  const float amount = std::pow(past, 1.0f / sensitivity);
  return std::clamp(x / radius * amount, -1.0f, 1.0f);
}

float triggerAmount(float pull) {
  if (!std::isfinite(pull) || pull <= kTriggerRest) return 0.0f;
  return std::min(1.0f, (pull - kTriggerRest) / (1.0f - kTriggerRest));
}

}  // namespace race
