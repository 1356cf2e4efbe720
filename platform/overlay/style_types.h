// The value types styles are made of: colours, lengths, edge sizes, shadows, rings, gradients,
// transitions and endless animations. Sizes are screen pixels at a display scale of 1.
#pragma once

#include <limits>
#include <string_view>
#include <vector>

#include "platform/overlay/easing.h"

namespace overlay {

// sRGB colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // "#rgb", "#rrggbb", "#rrggbbaa" or "rgba(...)"; unreadable text gives transparent.
  Color(std::string_view text);  // NOLINT(google-explicit-constructor): styles are written as text
  Color(const char* text) : Color(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)

  bool visible() const { return a > 0.0f; }
  Color withAlpha(float alpha) const { return {r, g, b, a * alpha}; }
  static Color lerp(const Color& from, const Color& to, float t);
  bool operator==(const Color&) const = default;
};

// A length: pixels, a percentage of the containing size, a grid fraction, or automatic.
struct Length {
  enum class Unit { Auto, Px, Percent, Fr };
  Unit unit = Unit::Auto;
  float value = 0;

  constexpr Length() = default;
  constexpr Length(float px) : unit(Unit::Px), value(px) {}                    // NOLINT(google-explicit-constructor)
  constexpr Length(int px) : unit(Unit::Px), value(static_cast<float>(px)) {}  // NOLINT
  constexpr Length(Unit u, float v) : unit(u), value(v) {}

  bool isAuto() const { return unit == Unit::Auto; }
  // Resolves against the containing size; `fallback` for automatic lengths and fractions.
  float resolve(float containing, float fallback) const;
  bool operator==(const Length&) const = default;
};

constexpr Length px(float v) { return {Length::Unit::Px, v}; }
constexpr Length pct(float v) { return {Length::Unit::Percent, v}; }
constexpr Length fr(float v = 1) { return {Length::Unit::Fr, v}; }
constexpr Length autoLength() { return {}; }

// Top, right, bottom, left, written as in CSS: one value, vertical and horizontal, or all four.
struct Edges {
  float top = 0, right = 0, bottom = 0, left = 0;

  constexpr Edges() = default;
  constexpr Edges(float all) : top(all), right(all), bottom(all), left(all) {}  // NOLINT
  constexpr Edges(float v, float h) : top(v), right(h), bottom(v), left(h) {}
  constexpr Edges(float t, float h, float b) : top(t), right(h), bottom(b), left(h) {}
  constexpr Edges(float t, float r, float b, float l) : top(t), right(r), bottom(b), left(l) {}

  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  bool operator==(const Edges&) const = default;
};

// A drop shadow (boxes and text alike): offset, blur radius, spread (boxes only) and colour.
// A glow is a shadow without offset.
struct Shadow {
  float x = 0, y = 0, blur = 0, spread = 0;
  Color color;
  bool operator==(const Shadow&) const = default;
};

inline Shadow glow(float blur, Color color) { return {0, 0, blur, 0, color}; }

// A ring drawn just inside the border edge, following the corner radius.
struct Ring {
  float width = 0;
  Color color;
  bool operator==(const Ring&) const = default;
};

struct GradientStop {
  float at = 0;  // 0..1 along the gradient line (linear) or towards the farthest corner (radial)
  Color color;
  bool operator==(const GradientStop&) const = default;
};

// Linear gradients run at `angleDeg` like CSS (180 = top to bottom, 90 = left to right, 135 =
// top-left to bottom-right); radial ones are circles round (cx, cy), given as fractions of the
// box, reaching the farthest corner at stop 1.
struct Gradient {
  bool radial = false;
  float angleDeg = 180;
  float cx = 0.5f, cy = 0.5f;
  std::vector<GradientStop> stops;
  bool operator==(const Gradient&) const = default;
};

Gradient vgradient(Color top, Color bottom);
Gradient linearGradient(float angleDeg, std::vector<GradientStop> stops);
Gradient radialGradient(float cx, float cy, std::vector<GradientStop> stops);

// What a transition animates when a class or style change alters it.
enum class Prop { Opacity, Transform, Width, Color };

struct Transition {
  Prop prop = Prop::Opacity;
  float durationS = 0;
  Easing easing = Easing::ease();
  bool operator==(const Transition&) const = default;
};

// An endless animation: from the element's own scale and opacity to the `…To` values and back,
// once every `periodS`, the easing applied to each half.
struct Animation {
  float periodS = 0;  // 0: no animation
  Easing easing = Easing::easeInOut();
  float scaleTo = 1;
  float opacityTo = 1;
  bool operator==(const Animation&) const = default;
};

inline constexpr float kUnbounded = std::numeric_limits<float>::infinity();

}  // namespace overlay
