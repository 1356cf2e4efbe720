// Transitions and endless animations.
//
// When a restyle changes an animatable property (opacity, scale and translation, width,
// background and text colour) and the new style names a transition for it, the shown value eases
// from where it is now to the new one; otherwise it jumps. Endless animations (a pulse) scale and
// fade the element round its shown values. Time is passed in, so tests read exact values.
#pragma once

#include "platform/overlay/element.h"

namespace overlay {

struct AnimationTick {
  bool layout = false, paint = false, composite = false;
};

class Animator {
 public:
  void setTime(double nowS) { now_ = nowS; }
  double now() const { return now_; }

  // After a restyle: start, retarget or drop the element's transitions. `first` when the element
  // has never been shown (its values start where the style puts them).
  void restyled(Element& e, const ComputedStyle& before, bool first);
  // The width layout should use, easing towards `target` when the style says so.
  float layoutWidth(Element& e, float target);
  // Moves the element's shown values to the current time.
  AnimationTick tick(Element& e);
  // Whether anything on the element is still moving.
  static bool moving(const Element& e);

 private:
  void start(Element& e, int kind, const float* from, const float* to, const Transition& t);
  double now_ = 0;
};

}  // namespace overlay
