/*
 * Turns the element tree into composited layers and keeps their pixels current. update() restyles,
 * animates and lays out the tree, then walks it in paint order to give each shown element a layer
 * and collect damage; paint() redraws only the damaged rectangles, and composeInto() can merge the
 * layers into one Cairo target. Layers persist in layers_ by id, while order_ is rebuilt bottom to
 * top on each update with plain pointers into it, so paint() belongs after update(). Input is
 * hit-tested against the same boxes and transforms, and elements remembered between calls are held
 * by uid, since the tree may change.
 */
#include "platform/overlay/overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/overlay/backdrop.h"
#include "platform/overlay/page_surface.h"
#include "platform/overlay/text_engine.h"

namespace overlay {

namespace {

// Scales about the centre of the laid-out box and then moves, so it is meaningful only once layout
// has set the box.
Affine ownTransform(const Element& e) {
  const Rect& b = e.box();
  return Affine::scaleAbout(e.shownScale(), b.x + b.w / 2, b.y + b.h / 2, e.shownTranslateX(), e.shownTranslateY());
}

// Maps all four corners and takes their extremes, giving the upright box that encloses the result
// even if the map turns or skews it.
Rect transformedBounds(const Affine& m, const Rect& r) {
  float xs[4] = {r.x, r.right(), r.x, r.right()}, ys[4] = {r.y, r.y, r.bottom(), r.bottom()};
  float l = 1e30f, t = 1e30f, rr = -1e30f, bb = -1e30f;
  for (int i = 0; i < 4; ++i) {
    m.apply(xs[i], ys[i]);
    l = std::min(l, xs[i]);
    t = std::min(t, ys[i]);
    rr = std::max(rr, xs[i]);
    bb = std::max(bb, ys[i]);
  }
  return {l, t, rr - l, bb - t};
}

// Rounds a rectangle out to whole device pixels.
Rect snapOut(const Rect& r, float scale) {
  // At scale 1.5, an edge at 1 is device 1.5, floored to 1 and returned as 0.667; a right edge at
  // 3 is device 4.5, raised to 5 and returned as 3.333.
  const float l = std::floor(r.x * scale) / scale, t = std::floor(r.y * scale) / scale;
  return {l, t, std::ceil(r.right() * scale) / scale - l, std::ceil(r.bottom() * scale) / scale - t};
}

}  // namespace

Overlay::Overlay(const TextEngine& text, const Stylesheet& sheet)
    : text_(text),
      sheet_(sheet),
      root_(std::make_unique<Element>("overlay")),
      layout_(text, animator_),
      painter_(text) {}

Overlay::~Overlay() = default;

void Overlay::setViewport(float width, float height, float scale) {
  if (width == width_ && height == height_ && scale == scale_) return;
  width_ = std::max(0.0f, width);
  height_ = std::max(0.0f, height);
  // The scale is a divisor in snapOut() and when damage is mapped back, so zero or a negative
  // value falls back to 1.
  scale_ = scale > 0 ? scale : 1;
  viewportChanged_ = true;
  applyWidthClasses();
}

void Overlay::setWidthClass(std::string cls, float width) {
  widthClasses_.emplace_back(std::move(cls), width);
  applyWidthClasses();
}

void Overlay::applyWidthClasses() {
  // The class is on strictly below its width: with a limit of 800 it is set at 799 and off at 800.
  for (const auto& [cls, width] : widthClasses_) root_->toggleClass(cls, width_ < width);
}

void Overlay::restyle(Element& e, const ComputedStyle& parent, bool parentChanged) {
  bool changed = false;
  if (e.styleDirty_ || parentChanged) {
    // Later steps override earlier ones: inherited values, then the stylesheet, then the element's
    // own style.
    ComputedStyle next = inheritFrom(parent);
    sheet_.apply(e, next);
    e.style_.applyTo(next);
    const bool first = !e.styled_;
    const StyleChange change = diffStyles(e.computed_, next);
    // This result is handed to the children as parentChanged, so anything they could inherit must
    // count, pointerEvents included.
    changed = first || change.any() || e.computed_.pointerEvents != next.pointerEvents;
    ComputedStyle before = std::move(e.computed_);
    e.computed_ = std::move(next);
    if (first || change.any() || !(before.animation == e.computed_.animation)) animator_.restyled(e, before, first);
    if (first || change.layout) e.layoutDirty_ = true;
    // Opacity and transform are baked into the shared pixels of an element without its own layer,
    // so there a composite change needs a repaint; with its own layer the compositor applies it.
    if (first || change.paint || (change.composite && !e.computed_.wantsLayer())) e.paintDirty_ = true;
    e.styled_ = true;
    e.styleDirty_ = false;
  }
  for (const auto& c : e.children()) restyle(*c, e.computed_, changed);
}

void Overlay::tickAnimations(Element& e) {
  if (Animator::moving(e) || e.anim_.effScale != e.anim_.scale || e.anim_.effOpacity != e.anim_.opacity) {
    const AnimationTick t = animator_.tick(e);
    if (t.layout) needLayout_ = true;
    // The root has a layer without asking for one, drawn with fixed opacity and no transform, so
    // composite changes on it need no repaint.
    if (t.paint || (t.composite && !e.computed_.wantsLayer() && &e != root_.get())) e.paintDirty_ = true;
    // Asked again after the tick, so an element that has just come to rest no longer keeps the
    // overlay animating.
    animating_ = animating_ || Animator::moving(e);
  }
  for (const auto& c : e.children())
    if (shown(*c)) tickAnimations(*c);
}

bool Overlay::anyLayoutDirty(Element& e) {
  bool dirty = e.layoutDirty_;
  e.layoutDirty_ = false;
  // The recursive call stands first on purpose: with `dirty ||` in front, short-circuiting would
  // skip the remaining subtrees and leave their flags set.
  for (const auto& c : e.children()) dirty = anyLayoutDirty(*c) || dirty;
  return dirty;
}

void Overlay::afterLayout(Element& e) {
  if (!(e.box_ == e.lastBox_)) {
    // paintedInk_ still holds the old place here, so assignLayers() will damage both where the
    // element was and where it is now.
    e.paintDirty_ = true;
    e.lastBox_ = e.box_;
  }
  for (const auto& c : e.children())
    if (shown(*c)) afterLayout(*c);
}

void Overlay::update(double nowS) {
  now_ = nowS;
  animator_.setTime(nowS);
  animating_ = false;
  // Forget fields whose elements are gone.
  std::erase_if(fields_, [this](const Bound& b) { return byUid(b.uid) == nullptr; });
  // Done before restyling, so that changed text, classes and caret position take effect in this
  // same update.
  for (const Bound& b : fields_) refreshField(*byUid(b.uid), *b.field, b.uid == focused_);

  restyle(*root_, ComputedStyle(), false);
  tickAnimations(*root_);
  const bool layoutDirty = anyLayoutDirty(*root_);
  if (layoutDirty || needLayout_ || viewportChanged_) {
    needLayout_ = false;
    layout_.run(*root_, width_, height_);
    afterLayout(*root_);
  }
  // Layer membership, compositing values, ink and damage.
  for (auto& [uid, layer] : layers_) layer->seen = false;
  order_.clear();
  LayerCursor top;
  assignLayers(*root_, top, Affine());
  for (OverlayLayer* layer : order_) settleBounds(*layer);
  // A layer nobody claimed in this walk is dropped with its surface. order_ holds only claimed
  // layers, so none of its pointers is left dangling.
  for (auto it = layers_.begin(); it != layers_.end();) it = it->second->seen ? std::next(it) : layers_.erase(it);
  viewportChanged_ = false;
}

void Overlay::damage(Element& e, const Rect& r) {
  if (OverlayLayer* layer = layerOf(e); layer && !r.empty()) layer->damage.push_back(r);
}

OverlayLayer* Overlay::layerOf(const Element& e) { return e.layer_; }

// The first segment uses the element's own id. Segment 2 of element 5 gets the top bit plus 5 *
// 1024 + 2 = 5122.
std::uint64_t Overlay::segmentUid(std::uint64_t base, int segment) {
  // Continuations get ids of their own, apart from element ids (which count up from 1).
  return segment == 0 ? base : (std::uint64_t{1} << 63) | (base << 10) | static_cast<std::uint64_t>(segment & 1023);
}

// Bounds, surface and pending damage survive from the last frame, while the values set here are
// computed afresh. Each call also appends to order_, so the order of calls is the stacking order
// and an id must be requested once per update.
OverlayLayer* Overlay::obtainLayer(std::uint64_t uid, Element& root, const Affine& map, float opacity) {
  auto& slot = layers_[uid];
  if (!slot) {
    slot = std::make_unique<OverlayLayer>();
    slot->uid = uid;
  }
  OverlayLayer* layer = slot.get();
  layer->seen = true;
  layer->element = &root;
  layer->transform = map;
  layer->opacity = opacity;
  layer->visible = opacity > 0.0f;
  layer->ink = {};
  layer->backdropElement = nullptr;
  order_.push_back(layer);
  return layer;
}

// A continuation is made only when something is about to go into it. With children A painted, B
// composited and C painted, A stays in the first segment, B gets its own layer, and C opens
// segment 1 above B; consecutive composited children open none.
OverlayLayer* Overlay::cursorLayer(LayerCursor& c) {
  if (c.closed) {
    // Something composited on its own came in between: what follows goes into a new layer above it.
    ++c.segment;
    c.layer = obtainLayer(segmentUid(c.root->uid(), c.segment), *c.root, c.map, c.opacity);
    c.closed = false;
  }
  return c.layer;
}

// The layer is looked up by id because the one an element was last drawn in may be gone, in which
// case there is nothing to clear.
void Overlay::damageIn(std::uint64_t layerUid, const Rect& r) {
  if (const auto it = layers_.find(layerUid); it != layers_.end() && !r.empty()) it->second->damage.push_back(r);
}

// Visits the tree in paint order. The cursor names the layer that painted content currently goes
// into; an element with its own layer starts a fresh cursor for its subtree and leaves the
// parent's alone.
void Overlay::assignLayers(Element& e, LayerCursor& cursor, const Affine& paintMap) {
  const bool isRoot = &e == root_.get();
  const bool own = isRoot || e.computed_.wantsLayer();
  e.inLayer_ = own && !isRoot;
  LayerCursor ownCursor;
  LayerCursor* c = &cursor;
  Affine map = paintMap;  // transforms of painted (not composited) ancestors, within the layer
  if (own) {
    ownCursor.root = &e;
    ownCursor.map = isRoot ? Affine() : ownTransform(e).then(cursor.map);
    // Opacity multiplies down through nested layers, as each is drawn directly to the target: 0.5
    // inside 0.5 is drawn at 0.25.
    ownCursor.opacity = isRoot ? 1.0f : cursor.opacity * e.shownOpacity();
    ownCursor.layer = obtainLayer(e.uid(), e, ownCursor.map, ownCursor.opacity);
    c = &ownCursor;
    // The compositor applies this element's transform, so its content is painted untransformed and
    // the map starts over.
    map = Affine();
  } else if (e.shownTransformed()) {
    map = ownTransform(e).then(paintMap);
  }
  OverlayLayer* layer = cursorLayer(*c);
  e.layer_ = layer;
  if (e.layerUid_ != layer->uid) {
    // Moving to another layer: clear where it was drawn in the old one and draw it in the new.
    damageIn(e.layerUid_, e.paintedInk_);
    e.layerUid_ = layer->uid;
    e.paintDirty_ = true;
  }
  // A removed element is no longer visited, so its parent clears the spot it left, in the layer
  // recorded for it.
  for (const Element::RemovedInk& r : e.removedInk_) damageIn(r.layer, r.ink);
  e.removedInk_.clear();

  Rect ink;
  if (shown(e)) {
    // The first thing a layer paints may be a plain backdrop, stretched by the compositor: worth
    // it from a quarter of the window up.
    const bool backdrop = !layer->backdropElement && layer->ink.empty() && map.identity() &&
                          plainBackdrop(e, scale_, width_ * height_ / 4) && paintedPlainly(e, layer->element);
    // Switching moves the decoration between the surface and the backdrop strip, so its pixels
    // must be redrawn or erased. For an 800 × 600 window the size threshold passed above is 120000
    // square pixels.
    if (backdrop != e.backdrop_) {
      e.backdrop_ = backdrop;
      e.paintDirty_ = true;
    }
    if (backdrop) layer->backdropElement = &e;
    // The strip carries the decoration, so it adds no ink and the layer's surface need not grow to
    // hold it.
    ink = backdrop ? Rect{} : Painter::ownInk(e);
    layer->ink = layer->ink.united(map.identity() ? ink : transformedBounds(map, ink));
    for (const auto& child : e.children()) {
      // A hidden child's descendants are not visited; its recorded ink already includes those
      // painted with it. Emptying that ink afterwards keeps the same spot from being damaged again
      // on every update.
      if (!shown(*child)) {
        if (child->paintDirty_ || !child->paintedInk_.empty()) damageIn(child->layerUid_, child->paintedInk_);
        child->paintedInk_ = {};
        child->paintDirty_ = false;
        continue;
      }
      // The same cursor goes down, so a composited element deep inside a painted child also closes
      // the layer for whatever follows that child.
      assignLayers(*child, *c, map);
      if (child->inLayer_)
        c->closed = true;
      else
        ink = ink.united(child->paintedInk_);
    }
    // Up to here the ink is in the element's untransformed coordinates; the parent needs it as it
    // appears after the transform.
    if (!own && e.shownTransformed()) ink = transformedBounds(ownTransform(e), ink);
  }
  // Old and new ink are damaged together: content moved from x 10–20 to 30–40 damages 10–40, which
  // erases the old copy and draws the new one. The record must therefore be replaced only
  // afterwards.
  if (e.paintDirty_) {
    damage(e, e.paintedInk_.united(ink));
    e.paintDirty_ = false;
  }
  e.paintedInk_ = ink;
}

void Overlay::settleBounds(OverlayLayer& layer) {
  Rect bounds = layer.bounds;
  // Grow with room to spare and shrink only when much too big, so that small changes of what a
  // layer holds repaint a rectangle rather than the whole layer. The root layer never moves, so
  // it holds no more than the window shows, and nothing at all while nothing in it draws.
  const bool root = layer.uid == root_->uid();
  const Rect view{0, 0, width_, height_};
  const Rect need = snapOut(root ? layer.ink.intersected(view) : layer.ink, scale_);
  // An empty need never fits, which sends a layer with nothing to draw on to release its pixels.
  const bool fits = need.intersected(layer.bounds) == need && !need.empty();
  // Shrinks once the bounds exceed four times the needed area: for 100 × 100 that is above 40000,
  // and the 132 × 132 chosen below is well under it.
  const bool tooBig = need.w * need.h * 4 < layer.bounds.w * layer.bounds.h;
  if (!fits || tooBig || layer.scale != scale_) {
    bounds = need.empty() ? Rect{} : snapOut(need.outset(16), scale_);
    if (root) bounds = bounds.intersected(view);
  }
  // A small layer can count as too big even with its fresh margin: 10 × 10 gets 42 × 42. Comparing
  // the resulting bounds keeps it from being repainted while they come out the same.
  if (!(bounds == layer.bounds) || layer.scale != scale_) {
    layer.bounds = bounds;
    layer.scale = scale_;
    layer.resized = true;
    layer.damage = {bounds};
    if (bounds.empty() && (layer.surface || layer.parked)) {
      // Nothing left to draw: give the pixels back (the compositor drops the texture with them).
      if (layer.surface) cairo_surface_destroy(layer.surface);
      layer.surface = nullptr;
      layer.parked = false;
      layer.damage.clear();
    }
  }
}

// Returns whether any backdrop or surface was redrawn. Changes of opacity or transform alone do
// not count, as they touch no pixels.
bool Overlay::paint() {
  stats_ = {};
  for (OverlayLayer* layer : order_)
    if (refreshBackdrop(*layer, layer->backdropElement, painter_, scale_)) ++stats_.layersRepainted;
  for (OverlayLayer* layer : order_) {
    // A layer that has never been seen (hidden, or faded out to nothing) keeps its damage until
    // it shows, so one that never shows costs no surface and no texture.
    const bool shown = layer->surface || layer->parked || (layer->visible && layer->opacity > 0.0f);
    if (!layer->damage.empty() && shown) {
      repaintLayer(*layer);
      layer->settledSince = now_;
    } else {
      parkIfSettled(*layer);
    }
  }
  return stats_.layersRepainted > 0;
}

// A menu card or a panel stays the same for most of its life: once the compositor holds its
// pixels and it has not changed for a while, the CPU copy goes. `resized` and `changed` are
// cleared only by a compositor taking the pixels, so a layer nothing composites keeps them.
void Overlay::parkIfSettled(OverlayLayer& layer) {
  // The clock restarts for as long as the compositor has yet to take the pixels, so the only copy
  // is not thrown away.
  if (!layer.surface || layer.resized || !layer.changed.empty()) {
    layer.settledSince = now_;
    return;
  }
  if (now_ - layer.settledSince < kParkAfterSeconds) return;
  cairo_surface_destroy(layer.surface);
  layer.surface = nullptr;
  layer.parked = true;
}

void Overlay::repaintLayer(OverlayLayer& layer) {
  if (layer.bounds.empty()) {
    layer.damage.clear();
    return;
  }
  const int pw = std::max(1, static_cast<int>(std::ceil(layer.bounds.w * layer.scale)));
  const int ph = std::max(1, static_cast<int>(std::ceil(layer.bounds.h * layer.scale)));
  if (!layer.surface || cairo_image_surface_get_width(layer.surface) != pw ||
      cairo_image_surface_get_height(layer.surface) != ph) {
    if (layer.surface) cairo_surface_destroy(layer.surface);
    layer.surface = createPageSurface(pw, ph);
    layer.resized = true;
    layer.parked = false;  // a parked layer's first change paints it whole
    // A new surface holds none of the old pixels, so partial damage would leave the rest blank.
    layer.damage = {layer.bounds};
  }
  // Merge overlapping damage so no spot is painted twice.
  std::vector<Rect> rects;
  for (const Rect& d : layer.damage) {
    Rect r = d.intersected(layer.bounds);
    if (r.empty()) continue;
    // Starts over after each merge, because the grown rectangle may reach ones it missed before
    // and erasing invalidates the iterator. With 0–10 and 20–30 stored, damage 9–21 first becomes
    // 0–21 and then 0–30. The outset also joins rectangles that merely touch.
    for (bool merged = true; merged;) {
      merged = false;
      for (auto it = rects.begin(); it != rects.end(); ++it)
        if (!it->intersected(r.outset(1)).empty()) {
          r = r.united(*it);
          rects.erase(it);
          merged = true;
          break;
        }
    }
    rects.push_back(r);
  }
  layer.damage.clear();
  if (rects.empty()) return;
  ++stats_.layersRepainted;
  cairo_t* cr = cairo_create(layer.surface);
  for (const Rect& r : rects) {
    // Rounds outwards to whole surface pixels and clamps to the surface, so a partly covered pixel
    // is redrawn completely.
    const int x0 = std::max(0, static_cast<int>(std::floor((r.x - layer.bounds.x) * layer.scale)));
    const int y0 = std::max(0, static_cast<int>(std::floor((r.y - layer.bounds.y) * layer.scale)));
    const int x1 = std::min(pw, static_cast<int>(std::ceil((r.right() - layer.bounds.x) * layer.scale)));
    const int y1 = std::min(ph, static_cast<int>(std::ceil((r.bottom() - layer.bounds.y) * layer.scale)));
    if (x1 <= x0 || y1 <= y0) continue;
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    // Old pixels are erased first; translucent content drawn over its own previous copy would grow
    // denser with each repaint.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Places overlay coordinates on the surface: with bounds starting at 10 and scale 2, x = 15
    // lands on pixel 10.
    cairo_scale(cr, layer.scale, layer.scale);
    cairo_translate(cr, -layer.bounds.x, -layer.bounds.y);
    // Derived from the rounded pixels, not from the damage itself, so the painter fills everything
    // that was just cleared.
    const Rect region{layer.bounds.x + x0 / layer.scale, layer.bounds.y + y0 / layer.scale, (x1 - x0) / layer.scale,
                      (y1 - y0) / layer.scale};
    // The segments of one element share the same root element, so the uid tells the painter which
    // of them to draw.
    painter_.paintTree(cr, *layer.element, region, layer.scale, true, layer.uid, stats_);
    cairo_restore(cr);
    stats_.pixelsCleared += static_cast<double>(x1 - x0) * (y1 - y0);
    // A resized layer is uploaded whole, so separate rectangles would be redundant.
    if (!layer.resized) layer.changed.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  cairo_destroy(cr);
  cairo_surface_flush(layer.surface);
}

void Overlay::composeInto(cairo_t* cr) const {
  for (const OverlayLayer* layer : order_) {
    if (!layer->visible || (!layer->surface && !layer->backdrop)) continue;
    cairo_save(cr);
    // The display scale is outermost because the layer's transform works in overlay pixels.
    // Affine's fields are already in the order Cairo's matrix takes them.
    cairo_scale(cr, scale_, scale_);
    const Affine& m = layer->transform;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_transform(cr, &matrix);
    // A backdrop and the surface over it fade together, as one picture.
    if (layer->backdrop) {
      // At opacity 0.5, fading the two separately would let a quarter of the backdrop show through
      // opaque surface pixels; the group is blended first and faded once.
      cairo_push_group(cr);
      composeBackdrop(cr, *layer->backdrop);
    }
    if (layer->surface) {
      cairo_save(cr);
      cairo_translate(cr, layer->bounds.x, layer->bounds.y);
      // Surface pixels are device pixels, so this cancels the display scale and keeps them one to
      // one when the layer has no transform.
      cairo_scale(cr, 1.0 / layer->scale, 1.0 / layer->scale);
      cairo_set_source_surface(cr, layer->surface, 0, 0);
      if (layer->backdrop)
        cairo_paint(cr);
      else
        cairo_paint_with_alpha(cr, layer->opacity);
      cairo_restore(cr);
    }
    if (layer->backdrop) {
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, layer->opacity);
    }
    cairo_restore(cr);
  }
}

Element* Overlay::hitIn(Element& e, float x, float y) {
  if (!shown(e)) return nullptr;
  if (e.shownTransformed()) {
    Affine inverse;
    // A transform that cannot be inverted, such as a scale of zero, leaves no area to hit.
    // Otherwise the point is carried back to the untransformed box and passed on to the children
    // in that space.
    if (!ownTransform(e).invert(inverse)) return nullptr;
    inverse.apply(x, y);
  }
  if ((e.computed_.clip || e.computed_.scroll) && !e.box_.contains(x, y)) return nullptr;
  // Later children are painted on top, so they are asked first. A child can be hit outside its
  // parent's box unless the parent clips or scrolls, and even when the parent itself ignores the
  // pointer.
  for (auto it = e.children().rbegin(); it != e.children().rend(); ++it)
    if (Element* hit = hitIn(**it, x, y)) return hit;
  if (&e != root_.get() && e.computed_.pointerEvents && e.box_.contains(x, y)) return &e;
  return nullptr;
}

Element* Overlay::hitTest(float x, float y) { return hitIn(*root_, x, y); }

void Overlay::pointerDown(float x, float y) {
  pointerCancel();
  Element* hit = hitTest(x, y);
  Element* host = hit ? hit->closest([this](const Element& e) { return boundFor(&e) != nullptr; }) : nullptr;
  // Pressing anywhere outside a bound field passes null here and so takes the focus away.
  focus(host);
  if (Element* target = clicks_.actionTarget(hit)) {
    pressed_ = target->uid();
    target->addClass("active");
  }
}

bool Overlay::pointerUp(float x, float y) {
  // Read before pointerCancel() resets the id; it is null if the pressed element has been removed
  // since.
  Element* pressed = pressed_ ? byUid(pressed_) : nullptr;
  pointerCancel();
  Element* target = clicks_.actionTarget(hitTest(x, y));
  // A click needs press and release on the same action target, so dragging off a button abandons
  // it.
  if (!pressed || target != pressed) return false;
  return clicks_.dispatch(target);
}

bool Overlay::wheel(float x, float y, float dy) {
  for (Element* e = hitTest(x, y); e; e = e->parent()) {
    if (!e->computed_.scroll || e->maxScrollY_ <= 0) continue;
    // With a maximum of 100, scrolling by 30 from 90 stops at 100 and counts as handled; the next
    // such turn changes nothing here and goes to an ancestor.
    const float next = std::clamp(e->scrollY_ + dy, 0.0f, e->maxScrollY_);
    if (next == e->scrollY_) continue;  // at its end: let an outer one scroll
    e->scrollTo(next);
    return true;
  }
  return false;
}

void Overlay::pointerCancel() {
  if (Element* pressed = pressed_ ? byUid(pressed_) : nullptr) pressed->removeClass("active");
  pressed_ = 0;
}

Element* Overlay::byUid(std::uint64_t uid) {
  return root_->findFirst([uid](const Element& e) { return e.uid() == uid; });
}

// The pointer leads into fields_, so it holds only until a field is bound or dropped. A null
// element finds nothing, which lets callers pass focused() unchecked.
Overlay::Bound* Overlay::boundFor(const Element* e) {
  for (Bound& b : fields_)
    if (e && b.uid == e->uid()) return &b;
  return nullptr;
}

void Overlay::bindField(Element& host, std::shared_ptr<TextField> field) {
  if (Bound* b = boundFor(&host))
    b->field = std::move(field);
  else
    fields_.push_back({host.uid(), std::move(field)});
  // refreshField() finds the text and the caret by position, so the host must hold these two spans
  // in this order.
  host.clearChildren();
  host.addClass("field");
  host.append(std::make_unique<Element>("span"));
  auto caret = std::make_unique<Element>("span");
  caret->addClass("field-caret");
  host.append(std::move(caret));
  refreshField(host, *boundFor(&host)->field, host.uid() == focused_);
}

void Overlay::refreshField(Element& host, const TextField& field, bool focusedNow) {
  if (host.children().size() < 2) return;
  Element& text = *host.children()[0];
  Element& caret = *host.children()[1];
  const bool empty = field.value().empty();
  text.setText(empty ? field.options().placeholder : field.value());
  text.setClasses(empty ? "field-placeholder" : field.allSelected() ? "field-text selected" : "field-text");
  host.toggleClass("focused", focusedNow);
  caret.setHidden(!focusedNow);
  if (!focusedNow) return;
  // The caret sits after the character before it, once the text has been shaped.
  float x = text.box().x - host.box().x;
  if (!empty && text.text_) x += TextEngine::caretX(*text.text_, static_cast<int>(field.caret()));
  // This runs on every update, so the style is patched only when the caret has really moved.
  if (!caret.ownStyle().values.left || caret.ownStyle().values.left->value != x) caret.patchStyle(Style().left(x));
}

// A host without a bound field counts as none. The focused look and the caret follow when the
// fields are next refreshed.
void Overlay::focus(Element* host) {
  const std::uint64_t uid = host && boundFor(host) ? host->uid() : 0;
  if (uid == focused_) return;
  focused_ = uid;
}

Element* Overlay::focused() { return focused_ ? byUid(focused_) : nullptr; }

void Overlay::textInput(std::string_view utf8) {
  Element* host = focused();
  Bound* b = boundFor(host);
  if (b && b->field->insert(utf8)) refreshField(*host, *b->field, true);
}

bool Overlay::editKey(EditKey key) {
  Element* host = focused();
  Bound* b = boundFor(host);
  if (!b) return false;
  const auto field = b->field;  // the submit handler may rebuild the view
  const bool did = field->key(key);
  // Focus is looked up again because handling the key may have removed the host or taken its
  // binding away.
  if (Element* still = focused(); still && boundFor(still)) refreshField(*still, *field, true);
  return did;
}

}  // namespace overlay
