/*
 * Keeps the element tree and turns changes of looks, content or structure into flags; nothing is
 * laid out or painted here. Class and style changes flag the whole subtree, content changes the
 * element alone, and several setters return early when nothing changed. A parent owns its
 * children, while handles share a cell that the destructor nulls. Removed children leave behind a
 * record of where they were painted.
 */
#include "platform/overlay/element.h"

#include <algorithm>
#include <atomic>

#include "platform/overlay/painter.h"
#include "platform/overlay/text_engine.h"

namespace overlay {

namespace {

std::uint64_t nextUid() {
  static std::atomic<std::uint64_t> counter{1};
  return counter++;
}

}  // namespace

Rect Rect::united(const Rect& o) const {
  // An empty rectangle adds nothing: without this, {0, 0, 0, 0} united with {100, 50, 20, 10}
  // would grow to {0, 0, 120, 60}.
  if (empty()) return o;
  if (o.empty()) return *this;
  const float l = std::min(x, o.x), t = std::min(y, o.y);
  return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
}

Rect Rect::intersected(const Rect& o) const {
  const float l = std::max(x, o.x), t = std::max(y, o.y);
  const float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
  if (r <= l || b <= t) return {};
  return {l, t, r - l, b - t};
}

Element::Element(std::string tag) : tag_(std::move(tag)), uid_(nextUid()) {}

Element::~Element() {
  if (self_) *self_ = nullptr;
}

ElementRef Element::ref() {
  // The cell is made on the first call and shared by all later handles, so the destructor's one
  // write reaches every one of them.
  if (!self_) self_ = std::make_shared<Element*>(this);
  return ElementRef(self_);
}

void Element::setClasses(std::string_view list) {
  std::vector<std::string> before = std::move(classes_);
  classes_.clear();
  while (!list.empty()) {
    const std::size_t space = list.find(' ');
    const std::string_view word = list.substr(0, space);
    // Doubled spaces give empty words, which are skipped, and repeats are dropped: "a  b a"
    // becomes a, b. The comparison below minds order, so "b a" after "a b" restyles.
    if (!word.empty() && !hasClass(word)) classes_.emplace_back(word);
    list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
  }
  if (classes_ != before) markSubtreeStyle();
}

bool Element::hasClass(std::string_view c) const {
  return std::find(classes_.begin(), classes_.end(), c) != classes_.end();
}

void Element::addClass(std::string_view c) {
  if (c.empty() || hasClass(c)) return;
  classes_.emplace_back(c);
  markSubtreeStyle();
}

void Element::removeClass(std::string_view c) {
  const auto it = std::find(classes_.begin(), classes_.end(), c);
  if (it == classes_.end()) return;
  classes_.erase(it);
  markSubtreeStyle();
}

void Element::toggleClass(std::string_view c, bool on) { on ? addClass(c) : removeClass(c); }

// Raises no flag, so changing an attribute does not by itself ask for work in the next frame.
void Element::setAttr(std::string_view name, std::string_view value) {
  for (auto& [k, v] : attrs_)
    if (k == name) {
      v = value;
      return;
    }
  attrs_.emplace_back(name, value);
}

bool Element::hasAttr(std::string_view name) const {
  return std::any_of(attrs_.begin(), attrs_.end(), [&](const auto& a) { return a.first == name; });
}

std::string Element::attr(std::string_view name) const {
  for (const auto& [k, v] : attrs_)
    if (k == name) return v;
  return {};
}

void Element::removeAttr(std::string_view name) {
  std::erase_if(attrs_, [&](const auto& a) { return a.first == name; });
}

void Element::setText(std::string_view text) {
  // Only a single span in the element's own weight and colour counts as unchanged; the same words
  // set with a weight through setSpans are replaced by a plain span.
  if (spans_.size() == 1 && spans_[0].weight == 0 && !spans_[0].color.visible() && spans_[0].text == text) return;
  if (spans_.empty() && text.empty()) return;
  spans_.clear();
  if (!text.empty()) spans_.push_back({std::string(text), 0, Color()});
  layoutDirty_ = paintDirty_ = true;
}

void Element::setSpans(std::vector<TextSpan> spans) {
  spans_ = std::move(spans);
  layoutDirty_ = paintDirty_ = true;
}

std::string Element::text() const {
  std::string out;
  for (const TextSpan& s : spans_) out += s.text;
  return out;
}

void Element::setImage(std::shared_ptr<const Image> image) {
  image_ = std::move(image);
  layoutDirty_ = paintDirty_ = true;
}

void Element::setPaint(PaintFn fn) {
  paint_ = std::move(fn);
  // The drawing receives the element's size rather than giving one, so a repaint is enough.
  paintDirty_ = true;
}

void Element::setStyle(Style style) {
  style_ = std::move(style);
  markSubtreeStyle();
}

void Element::patchStyle(const Style& style) {
  style_.merge(style);
  markSubtreeStyle();
}

void Element::scrollTo(float y) {
  if (y == scrollY_) return;
  scrollY_ = y;  // clamped by the next layout
  layoutDirty_ = true;
}

void Element::setHidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  layoutDirty_ = paintDirty_ = true;
  // The parent must lay out again too, as the siblings close up or make room.
  if (parent_) parent_->layoutDirty_ = true;
}

Element& Element::append(std::unique_ptr<Element> child) {
  child->parent_ = this;
  child->markSubtreeStyle();
  layoutDirty_ = true;
  children_.push_back(std::move(child));
  // The reference survives later appends: growing the vector moves the pointers, not the elements.
  return *children_.back();
}

// Looks at direct children only: for a deeper element it returns null and changes nothing.
// Dropping the result destroys the subtree.
std::unique_ptr<Element> Element::remove(Element& child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() != &child) continue;
    std::unique_ptr<Element> out = std::move(*it);
    children_.erase(it);
    // Noted before the caller can destroy the child, since the ink and its layer are kept in the
    // child itself.
    removedInk_.push_back({out->layerUid_, out->paintedInk_});
    out->parent_ = nullptr;
    layoutDirty_ = true;
    return out;
  }
  return nullptr;
}

void Element::clearChildren() {
  for (auto& c : children_) removedInk_.push_back({c->layerUid_, c->paintedInk_});
  children_.clear();
  layoutDirty_ = true;
}

bool Element::contains(const Element& other) const {
  for (const Element* e = &other; e; e = e->parent_)
    if (e == this) return true;
  return false;
}

Element* Element::findFirst(const std::function<bool(const Element&)>& pred) {
  if (pred(*this)) return this;
  for (auto& c : children_)
    if (Element* hit = c->findFirst(pred)) return hit;
  return nullptr;
}

Element* Element::find(std::string_view id) {
  return findFirst([&](const Element& e) { return e.id_ == id; });
}

Element* Element::findByText(std::string_view text) {
  return findFirst([&](const Element& e) { return !e.spans_.empty() && e.text() == text; });
}

Element* Element::findByClass(std::string_view cls) {
  return findFirst([&](const Element& e) { return e.hasClass(cls); });
}

Element* Element::findByAttr(std::string_view name, std::string_view value) {
  // attr() gives "" for a missing attribute too, so without hasAttr a search for "" would match
  // elements that lack it.
  return findFirst([&](const Element& e) { return e.hasAttr(name) && e.attr(name) == value; });
}

std::vector<Element*> Element::findAll(const std::function<bool(const Element&)>& pred) {
  std::vector<Element*> out;
  std::vector<Element*> stack{this};
  while (!stack.empty()) {
    Element* e = stack.back();
    stack.pop_back();
    if (pred(*e)) out.push_back(e);
    // Pushed in reverse so that the first child is popped first: a root with a (holding a1) and b
    // comes out as root, a, a1, b.
    for (auto it = e->children_.rbegin(); it != e->children_.rend(); ++it) stack.push_back(it->get());
  }
  return out;
}

Element* Element::closest(const std::function<bool(const Element&)>& pred) {
  for (Element* e = this; e; e = e->parent_)
    if (pred(*e)) return e;
  return nullptr;
}

void Element::markSubtreeStyle() {
  styleDirty_ = true;
  for (auto& c : children_) c->markSubtreeStyle();
}

}  // namespace overlay
