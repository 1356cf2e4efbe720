// Box layout of the element tree: columns, rows (with equal-width flexible children and
// wrapping), grids of fixed, fitted and fractional columns, gaps, padding, margins, size limits,
// aspect ratios, text measured by the TextEngine, and absolute placement against the parent's
// padding box (any of top/right/bottom/left, in pixels or percent, with an anchor point for
// centring). Results land in each element's box, in overlay pixels.
#pragma once

#include "platform/overlay/element.h"

namespace overlay {

class TextEngine;
class Animator;

class Layout {
 public:
  Layout(const TextEngine& text, Animator& animator) : text_(text), animator_(animator) {}
  // Lays out the whole tree with `root` covering width × height.
  void run(Element& root, float width, float height);

 private:
  // Widest the element's border box wants to be with no limit (its max-content width).
  float intrinsicWidth(Element& e);
  // Sizes `e` at border-box `width` and lays out its children (positions relative to `e`).
  void layoutBox(Element& e, float width, float containingHeight, float forcedHeight = -1);
  float widthFor(Element& child, float available, float containing, bool stretch);
  void layoutColumn(Element& e, float contentW, float& contentH);
  void layoutRow(Element& e, float contentW, float& contentH);
  void layoutGrid(Element& e, float contentW, float& contentH);
  void layoutAbsolute(Element& e);
  void positionVertically(Element& e, float contentH);
  float leafHeight(Element& e, float contentW);
  static void absolutize(Element& e, float x, float y);

  const TextEngine& text_;
  Animator& animator_;
};

// Children that take part in the flow (not hidden, not display none, not absolute).
bool inFlow(const Element& e);
bool shown(const Element& e);

}  // namespace overlay
