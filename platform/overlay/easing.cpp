#include "platform/overlay/easing.h"

#include <algorithm>
#include <cmath>

namespace overlay {

namespace {

// One coordinate of a cubic Bézier from (0,0) to (1,1) with control values a and b.
double bezier(double s, double a, double b) {
  const double u = 1.0 - s;
  return 3.0 * u * u * s * a + 3.0 * u * s * s * b + s * s * s;
}

double bezierSlope(double s, double a, double b) {
  const double u = 1.0 - s;
  return 3.0 * u * u * a + 6.0 * u * s * (b - a) + 3.0 * s * s * (1.0 - b);
}

}  // namespace

float Easing::value(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  if (linear || t == 0.0f || t == 1.0f) return t;
  // Find the curve parameter s whose x is t: Newton steps first, bisection when the slope is flat.
  double s = t;
  for (int i = 0; i < 8; ++i) {
    const double err = bezier(s, x1, x2) - t;
    if (std::fabs(err) < 1e-7) return static_cast<float>(bezier(s, y1, y2));
    const double slope = bezierSlope(s, x1, x2);
    if (std::fabs(slope) < 1e-6) break;
    s = std::clamp(s - err / slope, 0.0, 1.0);
  }
  double lo = 0.0, hi = 1.0;
  s = t;
  for (int i = 0; i < 40; ++i) {
    const double x = bezier(s, x1, x2);
    if (std::fabs(x - t) < 1e-7) break;
    (x < t ? lo : hi) = s;
    s = 0.5 * (lo + hi);
  }
  return static_cast<float>(bezier(s, y1, y2));
}

}  // namespace overlay
