// One element of the overlay's retained tree: a tag, an id, classes, `data-*` attributes, text
// (plain or in spans of their own weight and colour), an optional image or custom drawing, its
// own style, and children.
//
// Screens build trees of these, find elements by id, text or attribute, and change them; every
// change only raises a flag (restyle, relayout, repaint). The Overlay reads the flags once per
// frame and does only the work they ask for.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/overlay/element_ref.h"
#include "platform/overlay/image.h"
#include "platform/overlay/style.h"

namespace overlay {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  float right() const { return x + w; }
  float bottom() const { return y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  Rect united(const Rect& o) const;
  Rect intersected(const Rect& o) const;
  Rect outset(float d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
  bool operator==(const Rect&) const = default;
};

// A run of text with its own weight or colour (0 / transparent: as the element).
struct TextSpan {
  std::string text = {};
  int weight = 0;
  Color color = {};
};

class TextLayoutCache;
struct DecorationCache;
struct OverlayLayer;

// Custom drawing for an element (speed lines, a drawing surface): called with the context in
// element-local pixels at display scale 1, and the element's size.
using PaintFn = std::function<void(cairo_t*, float w, float h)>;

class Element {
 public:
  explicit Element(std::string tag = "div");
  ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const std::string& tag() const { return tag_; }
  const std::string& id() const { return id_; }
  void setId(std::string id) { id_ = std::move(id); }
  std::uint64_t uid() const { return uid_; }
  // A handle that reads null once this element is destroyed.
  ElementRef ref();

  // Classes, as a space-separated list or one at a time.
  void setClasses(std::string_view list);
  bool hasClass(std::string_view c) const;
  void addClass(std::string_view c);
  void removeClass(std::string_view c);
  void toggleClass(std::string_view c, bool on);
  const std::vector<std::string>& classes() const { return classes_; }

  // Attributes ("data-act", "data-arg", ...). `attr` gives "" when absent.
  void setAttr(std::string_view name, std::string_view value);
  bool hasAttr(std::string_view name) const;
  std::string attr(std::string_view name) const;
  void removeAttr(std::string_view name);

  // Text: the concatenation of the spans. Setting the same text again changes nothing.
  void setText(std::string_view text);
  void setSpans(std::vector<TextSpan> spans);
  std::string text() const;
  const std::vector<TextSpan>& spans() const { return spans_; }

  void setImage(std::shared_ptr<const Image> image);
  const std::shared_ptr<const Image>& image() const { return image_; }
  // The image's pixels or the custom drawing changed: repaint this element.
  void contentChanged() { paintDirty_ = true; }
  void setPaint(PaintFn fn);
  const PaintFn& paintFn() const { return paint_; }

  // The element's own style, applied after the stylesheet.
  void setStyle(Style style);
  void patchStyle(const Style& style);
  const Style& ownStyle() const { return style_; }

  // Hidden elements take no space, are not painted and are not hit.
  void setHidden(bool hidden);
  bool hidden() const { return hidden_; }

  // Tree.
  Element& append(std::unique_ptr<Element> child);
  std::unique_ptr<Element> remove(Element& child);
  void clearChildren();
  Element* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Element>>& children() const { return children_; }
  bool contains(const Element& other) const;

  // Look-ups over this element and everything below it, in document order.
  Element* find(std::string_view id);
  Element* findByText(std::string_view text);
  Element* findByClass(std::string_view cls);
  Element* findByAttr(std::string_view name, std::string_view value);
  Element* findFirst(const std::function<bool(const Element&)>& pred);
  std::vector<Element*> findAll(const std::function<bool(const Element&)>& pred);
  // This element or its nearest ancestor that satisfies `pred`.
  Element* closest(const std::function<bool(const Element&)>& pred);

  // Results of the last frame, in overlay pixels (display scale 1).
  const ComputedStyle& computed() const { return computed_; }
  const Rect& box() const { return box_; }      // border box before transforms
  float baseline() const { return baseline_; }  // of the first line of text, from the content top
  // Scrolling elements (style `scroll`): how far the content is scrolled, and how far it can be.
  float scrollY() const { return scrollY_; }
  float maxScrollY() const { return maxScrollY_; }
  void scrollTo(float y);
  // What is shown right now, transitions and animations applied.
  float shownOpacity() const { return anim_.effOpacity; }
  float shownScale() const { return anim_.effScale; }
  float shownTranslateX() const { return anim_.tx; }
  float shownTranslateY() const { return anim_.ty; }
  Color shownBackground() const { return anim_.background; }
  Color shownColor() const { return anim_.color; }
  bool shownTransformed() const { return anim_.effScale != 1.0f || anim_.tx != 0.0f || anim_.ty != 0.0f; }

 private:
  friend class Overlay;
  friend class Layout;
  friend class Painter;
  friend class Animator;

  struct Tween {
    int kind;
    double startS;
    float durationS;
    Easing easing;
    float from[4];
    float to[4];
  };
  // Values shown right now, which transitions move towards the computed ones.
  struct Shown {
    float opacity = 1, scale = 1, tx = 0, ty = 0;
    float effOpacity = 1, effScale = 1;  // with the endless animation applied
    float width = -1, widthTarget = -1;  // -1: not laid out yet
    Color background, color;
    std::vector<Tween> tweens;
    double animStartS = -1;
  };

  void markSubtreeStyle();

  std::string tag_, id_;
  std::uint64_t uid_;
  std::vector<std::string> classes_;
  std::vector<std::pair<std::string, std::string>> attrs_;
  std::vector<TextSpan> spans_;
  std::shared_ptr<const Image> image_;
  PaintFn paint_;
  Style style_;
  bool hidden_ = false;
  Element* parent_ = nullptr;
  std::vector<std::unique_ptr<Element>> children_;
  std::shared_ptr<Element*> self_;  // what handles read; nulled by the destructor

  // Frame state kept by the overlay.
  bool styleDirty_ = true, layoutDirty_ = true, paintDirty_ = true;
  bool styled_ = false;            // computed once at least
  bool inLayer_ = false;           // composited as a layer of its own
  bool backdrop_ = false;          // its decoration is its layer's backdrop, not in the surface
  std::uint64_t layerUid_ = 0;     // the layer it was last painted into
  OverlayLayer* layer_ = nullptr;  // the same, valid from one update to the next
  ComputedStyle computed_;
  Rect box_, lastBox_, paintedInk_;  // paintedInk_: where the subtree drew, outside own layers
  float baseline_ = 0;
  float scrollY_ = 0, maxScrollY_ = 0;
  Shown anim_;
  std::unique_ptr<TextLayoutCache> text_;
  std::unique_ptr<DecorationCache> decor_;
  // Where removed children were painted, each in the layer it was painted into: a child after a
  // part composited on its own lies in a later layer than this element's.
  struct RemovedInk {
    std::uint64_t layer = 0;
    Rect ink;
  };
  std::vector<RemovedInk> removedInk_;
};

}  // namespace overlay
