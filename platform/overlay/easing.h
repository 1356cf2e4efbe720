// Easing curves for transitions and animations: linear and cubic Bézier timing functions, with the
// usual named presets (ease, ease-in, ease-out, ease-in-out) and any cubic-bezier(x1, y1, x2, y2),
// including overshooting ones whose y leaves 0..1.
#pragma once

namespace overlay {

struct Easing {
  bool linear = false;
  float x1 = 0.25f, y1 = 0.1f, x2 = 0.25f, y2 = 1.0f;  // the CSS "ease" curve

  static constexpr Easing lin() { return {true, 0, 0, 1, 1}; }
  static constexpr Easing ease() { return {}; }
  static constexpr Easing easeIn() { return {false, 0.42f, 0, 1, 1}; }
  static constexpr Easing easeOut() { return {false, 0, 0, 0.58f, 1}; }
  static constexpr Easing easeInOut() { return {false, 0.42f, 0, 0.58f, 1}; }
  static constexpr Easing cubic(float x1, float y1, float x2, float y2) { return {false, x1, y1, x2, y2}; }

  // Progress 0..1 in, eased progress out (may overshoot 1 for springy curves). Clamps t to 0..1.
  float value(float t) const;

  bool operator==(const Easing&) const = default;
};

}  // namespace overlay
