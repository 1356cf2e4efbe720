/*
 * Moves what an element shows towards its computed style as time passes. A restyle or a new layout
 * width either writes the shown value at once or queues a tween, both in the element's anim_. tick
 * then evaluates the tweens at now_, drops finished ones, applies the endless animation on top and
 * reports which work the frame needs. Start times are taken from now_, so setTime must come first
 * in a frame.
 */
#include "platform/overlay/animator.h"

#include <algorithm>
#include <cmath>

namespace overlay {

namespace {

enum Kind { kOpacity, kTransform, kBackground, kColor, kWidth };

void colorTo(const Color& c, float* out) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

// Replaces any running tween of the same kind, so at most one drives a value. Both arrays must
// hold four floats, even for kinds that use fewer.
void Animator::start(Element& e, int kind, const float* from, const float* to, const Transition& t) {
  auto& tweens = e.anim_.tweens;
  std::erase_if(tweens, [&](const Element::Tween& w) { return w.kind == kind; });
  Element::Tween tw{kind, now_, t.durationS, t.easing, {}, {}};
  std::copy(from, from + 4, tw.from);
  std::copy(to, to + 4, tw.to);
  tweens.push_back(tw);
}

void Animator::restyled(Element& e, const ComputedStyle& before, bool first) {
  const ComputedStyle& s = e.computed_;
  auto& shown = e.anim_;
  // Other restyles keep the old start time, so a running pulse does not jump back to its
  // beginning.
  if (s.animation.periodS > 0 && (first || !(before.animation == s.animation))) shown.animStartS = now_;
  if (s.animation.periodS <= 0) shown.animStartS = -1;

  struct Channel {
    int kind;
    Prop prop;
    float now[4];
    float target[4];
    bool changed;
  };
  // Unlisted array slots are zero, which lets start copy four floats for each kind. The colour
  // channels must stay at indices 2 and 3, where they are filled in below.
  Channel channels[4] = {
      {kOpacity, Prop::Opacity, {shown.opacity}, {s.opacity}, before.opacity != s.opacity},
      {kTransform,
       Prop::Transform,
       {shown.scale, shown.tx, shown.ty},
       {s.scale, s.translateX, s.translateY},
       before.scale != s.scale || before.translateX != s.translateX || before.translateY != s.translateY},
      {kBackground, Prop::Color, {}, {}, !(before.background == s.background)},
      {kColor, Prop::Color, {}, {}, !(before.color == s.color)},
  };
  colorTo(shown.background, channels[2].now);
  colorTo(s.background, channels[2].target);
  colorTo(shown.color, channels[3].now);
  colorTo(s.color, channels[3].target);

  for (Channel& ch : channels) {
    const Transition* t = first ? nullptr : s.transitionFor(ch.prop);
    if (!ch.changed) continue;
    if (t) {
      start(e, ch.kind, ch.now, ch.target, *t);
      continue;
    }
    // A tween left running would overwrite the jumped value on the next tick.
    std::erase_if(shown.tweens, [&](const Element::Tween& w) { return w.kind == ch.kind; });
    switch (ch.kind) {
      case kOpacity: shown.opacity = s.opacity; break;
      case kTransform:
        shown.scale = s.scale;
        shown.tx = s.translateX;
        shown.ty = s.translateY;
        break;
      case kBackground: shown.background = s.background; break;
      default: shown.color = s.color;
    }
  }
  // Values equal to those in `before` were skipped above, yet the shown ones may still hold
  // defaults, so all are copied here.
  if (first) {
    shown.opacity = s.opacity;
    shown.scale = s.scale;
    shown.tx = s.translateX;
    shown.ty = s.translateY;
    shown.background = s.background;
    shown.color = s.color;
  }
}

float Animator::layoutWidth(Element& e, float target) {
  auto& shown = e.anim_;
  const Transition* t = e.computed_.transitionFor(Prop::Width);
  if (!t || shown.width < 0) {
    shown.width = target;
    shown.widthTarget = target;
    return target;
  }
  // Comparing targets rather than the shown width keeps repeated layouts from restarting the
  // tween. If the target turns from 200 to 300 while 150 is shown, the new tween runs from 150 to
  // 300.
  if (shown.widthTarget != target) {
    const float from[4] = {shown.width}, to[4] = {target};
    start(e, kWidth, from, to, *t);
    shown.widthTarget = target;
  }
  return shown.width;
}

AnimationTick Animator::tick(Element& e) {
  AnimationTick out;
  auto& shown = e.anim_;
  for (auto& tw : shown.tweens) {
    const float p = tw.durationS > 0 ? static_cast<float>((now_ - tw.startS) / tw.durationS) : 1.0f;
    const float k = tw.easing.value(p);
    float v[4];
    for (int i = 0; i < 4; ++i) v[i] = tw.from[i] + (tw.to[i] - tw.from[i]) * k;
    switch (tw.kind) {
      case kOpacity:
        shown.opacity = v[0];
        out.composite = true;
        break;
      case kTransform:
        shown.scale = v[0];
        shown.tx = v[1];
        shown.ty = v[2];
        out.composite = true;
        break;
      case kBackground:
        shown.background = {v[0], v[1], v[2], v[3]};
        out.paint = true;
        break;
      case kColor:
        shown.color = {v[0], v[1], v[2], v[3]};
        out.paint = true;
        break;
      default: shown.width = v[0]; out.layout = true;
    }
  }
  // Erased after being applied, so the last step has used progress 1 and reached the target.
  std::erase_if(shown.tweens, [&](const Element::Tween& tw) { return now_ - tw.startS >= tw.durationS; });

  // Endless animation: out to the target values over half a period and back over the other half.
  const Animation& a = e.computed_.animation;
  float scale = shown.scale, opacity = shown.opacity;
  if (a.periodS > 0 && shown.animStartS >= 0) {
    // With a period of 2 s, 0.5 s gives phase 0.25 and 1.5 s gives 0.75; both feed 0.5 to the
    // easing. If that yields 0.5, a scaleTo of 1.2 multiplies the scale by 1.1.
    const double phase = std::fmod(now_ - shown.animStartS, static_cast<double>(a.periodS)) / a.periodS;
    const float k = a.easing.value(static_cast<float>(phase < 0.5 ? phase * 2 : 2 - phase * 2));
    scale *= 1 + (a.scaleTo - 1) * k;
    opacity *= 1 + (a.opacityTo - 1) * k;
    out.composite = true;
  }
  // Catches changes that no tween reported, such as a jump in restyled or an endless animation
  // that has just stopped.
  if (scale != shown.effScale || opacity != shown.effOpacity) out.composite = true;
  shown.effScale = scale;
  shown.effOpacity = opacity;
  return out;
}

bool Animator::moving(const Element& e) {
  return !e.anim_.tweens.empty() || (e.computed_.animation.periodS > 0 && e.anim_.animStartS >= 0);
}

}  // namespace overlay
