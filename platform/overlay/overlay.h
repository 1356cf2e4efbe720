// The overlay: the retained element tree drawn over the 3D view, and everything that turns it
// into pixels and answers the pointer.
//
// Once per frame the host calls `update(now)` (restyle what changed, advance transitions and
// animations, lay out when needed, settle the layers) and then `paint()` (repaint only the damaged
// parts of each layer). Elements that fade, move or scale by transition or animation get layers of
// their own, so those changes only alter the layer's opacity and transform. The host composites
// the layers over the 3D view (GlCompositor) or into an image (`composeInto`).
//
// Pointer input goes through `pointerDown`/`pointerUp`: the pressed action element carries the
// class "active" while held, and a release over the same element is a click for the dispatcher.
// Typed text and editing keys go to the focused text field.
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/overlay/animator.h"
#include "platform/overlay/click_dispatcher.h"
#include "platform/overlay/element.h"
#include "platform/overlay/layer.h"
#include "platform/overlay/layout.h"
#include "platform/overlay/painter.h"
#include "platform/overlay/stylesheet.h"
#include "platform/overlay/text_field.h"

namespace overlay {

class TextEngine;

class Overlay {
 public:
  Overlay(const TextEngine& text, const Stylesheet& sheet);
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  Element& root() { return *root_; }
  ClickDispatcher& clicks() { return clicks_; }

  // Window size in overlay pixels and the display scale (device pixels per overlay pixel).
  void setViewport(float width, float height, float scale);
  // The root carries class `cls` while the viewport is narrower than `width` overlay pixels, so
  // the stylesheet can lay a small window out otherwise (a width breakpoint).
  void setWidthClass(std::string cls, float width);
  float width() const { return width_; }
  float height() const { return height_; }
  float scale() const { return scale_; }

  void update(double nowS);
  // Repaints what changed since the last paint; false when no pixel changed.
  bool paint();
  // Whether a transition or animation still runs (the host keeps drawing frames while it does).
  bool animating() const { return animating_; }
  const PaintStats& lastPaint() const { return stats_; }

  // Layers from bottom to top.
  const std::vector<OverlayLayer*>& layers() const { return order_; }
  // Draws every layer, composited, onto `cr` (device pixels): screenshots and tests. A layer whose
  // pixels a compositor has taken may have let its surface go (see OverlayLayer::parked) and is
  // left out, so this is for an overlay that no compositor draws.
  void composeInto(cairo_t* cr) const;
  // Seconds a layer stays unchanged, after the compositor took its pixels, before it lets its
  // surface go. Time rather than frames, so that a label that changes every second does not
  // have its whole layer painted again each time on a fast display.
  static constexpr double kParkAfterSeconds = 2.0;

  // The innermost element at (x, y) that takes pointer input, or null.
  Element* hitTest(float x, float y);
  void pointerDown(float x, float y);
  // Returns true when the release was a click that a handler took.
  bool pointerUp(float x, float y);
  void pointerCancel();
  // Scrolls the innermost scrolling element under (x, y) that can still move by `dy` pixels
  // (positive: further down the content). Returns whether anything scrolled.
  bool wheel(float x, float y, float dy);

  // Makes `host` an input element showing `field`; a click on it gives it the focus. Binding
  // again (after a rebuild) keeps the field's value.
  void bindField(Element& host, std::shared_ptr<TextField> field);
  void focus(Element* host);
  Element* focused();
  void textInput(std::string_view utf8);
  bool editKey(EditKey key);

 private:
  struct Bound {
    std::uint64_t uid;
    std::shared_ptr<TextField> field;
  };
  Element* byUid(std::uint64_t uid);
  Bound* boundFor(const Element* e);
  void refreshField(Element& host, const TextField& field, bool focusedNow);

  void restyle(Element& e, const ComputedStyle& parent, bool parentChanged);
  void tickAnimations(Element& e);
  bool anyLayoutDirty(Element& e);
  void afterLayout(Element& e);
  // Where painting goes while walking the tree in paint order: the layer of the nearest
  // composited ancestor, continued in a new layer above any composited element met on the way.
  struct LayerCursor {
    Element* root = nullptr;
    int segment = 0;
    OverlayLayer* layer = nullptr;
    bool closed = false;
    Affine map;
    float opacity = 1;
  };
  static std::uint64_t segmentUid(std::uint64_t base, int segment);
  OverlayLayer* obtainLayer(std::uint64_t uid, Element& root, const Affine& map, float opacity);
  OverlayLayer* cursorLayer(LayerCursor& c);
  void assignLayers(Element& e, LayerCursor& cursor, const Affine& paintMap);
  void settleBounds(OverlayLayer& layer);
  void damage(Element& e, const Rect& r);
  void damageIn(std::uint64_t layerUid, const Rect& r);
  OverlayLayer* layerOf(const Element& e);
  void repaintLayer(OverlayLayer& layer);
  void parkIfSettled(OverlayLayer& layer);
  Element* hitIn(Element& e, float x, float y);

  const TextEngine& text_;
  const Stylesheet& sheet_;
  std::unique_ptr<Element> root_;
  Animator animator_;
  Layout layout_;
  Painter painter_;
  ClickDispatcher clicks_;
  float width_ = 0, height_ = 0, scale_ = 1;
  double now_ = 0;
  bool viewportChanged_ = true, animating_ = false, needLayout_ = true;
  std::map<std::uint64_t, std::unique_ptr<OverlayLayer>> layers_;
  std::vector<OverlayLayer*> order_;
  PaintStats stats_;
  std::uint64_t pressed_ = 0;  // uid of the action element under a held pointer
  std::uint64_t focused_ = 0;
  std::vector<Bound> fields_;
  std::vector<std::pair<std::string, float>> widthClasses_;
  void applyWidthClasses();
};

}  // namespace overlay
