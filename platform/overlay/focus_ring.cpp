#include "platform/overlay/focus_ring.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/overlay/click_dispatcher.h"
#include "platform/overlay/stylesheet.h"

namespace overlay {

namespace {

bool shown(const Element& e, const Element* scope) {
  for (const Element* p = &e; p; p = p->parent()) {
    if (p->hidden()) return false;
    if (p == scope) break;
  }
  return !e.box().empty();
}

// Scrolls each scrolling ancestor so that the element comes into its view, with a little room
// round it: a long list (the shop) follows the ring down.
void reveal(const Element& e) {
  constexpr float kRoom = 12;
  for (Element* p = e.parent(); p; p = p->parent()) {
    if (p->maxScrollY() <= 0) continue;
    const Rect& view = p->box();
    const Rect& b = e.box();
    if (b.y < view.y)
      p->scrollTo(std::max(0.0f, p->scrollY() - (view.y - b.y) - kRoom));
    else if (b.bottom() > view.bottom())
      p->scrollTo(std::min(p->maxScrollY(), p->scrollY() + (b.bottom() - view.bottom()) + kRoom));
  }
}

float centreX(const Element& e) { return e.box().x + e.box().w / 2; }
float centreY(const Element& e) { return e.box().y + e.box().h / 2; }

}  // namespace

void FocusRing::addStyles(Stylesheet& sheet) { sheet.add(std::string(".") + kClass, Style().ring(3, "#ffffff")); }

void FocusRing::setScope(Element* scope) {
  if (scope == scope_.get()) return;
  // The old scope may be gone already (a rebuilt card), so it is not touched.
  scope_ = scope ? scope->ref() : ElementRef();
  uid_ = 0;  // found again by its key in the new scope
  // The button that led away from the old card, for going back to it.
  if (current_) {
    std::erase(trail_, *current_);
    trail_.push_back(*current_);
    if (trail_.size() > kHistory) trail_.erase(trail_.begin());
    current_.reset();
  }
  if (shown_) focusOn(find());
}

std::vector<Element*> FocusRing::focusable() const {
  Element* scope = scope_.get();
  if (!scope) return {};
  // An element whose action is empty only keeps clicks from what lies under it: not a button.
  return scope->findAll([this, scope](const Element& e) {
    std::string attr;
    return clicks_.answers(e, &attr) && !e.attr(attr).empty() && shown(e, scope);
  });
}

FocusRing::Key FocusRing::keyOf(const Element& e) const {
  Key k;
  clicks_.answers(e, &k.attr);
  k.value = e.attr(k.attr);
  k.arg = e.attr("data-arg");
  k.text = e.text();
  return k;
}

Element* FocusRing::find() {
  if (!scope_) return nullptr;  // none, or a card destroyed since
  const std::vector<Element*> all = focusable();
  for (Element* e : all)
    if (e->uid() == uid_) return e;
  // The button of the same action that agrees most: its argument first (one of a row of buttons
  // with the same action, whose text a rebuild changed), then its text.
  auto byKey = [&](const Key& key) -> Element* {
    Element* found = nullptr;
    int best = -1;
    for (Element* e : all) {
      const Key k = keyOf(*e);
      if (k.attr != key.attr || k.value != key.value) continue;
      const int agrees = (k.arg == key.arg ? 2 : 0) + (k.text == key.text ? 1 : 0);
      if (agrees > best) found = e, best = agrees;
    }
    return found;
  };
  // The focused button in a view rebuilt in place.
  if (current_)
    if (Element* e = byKey(*current_)) return uid_ = e->uid(), e;
  // The newest button that led away from a card this one matches: on going back (or a rebuilt
  // card), the one that led away. What was left after it is forgotten: the way back was taken.
  for (auto key = trail_.rbegin(); key != trail_.rend(); ++key) {
    Element* e = byKey(*key);
    if (!e) continue;
    current_ = *key;
    trail_.erase(std::next(key).base(), trail_.end());
    uid_ = e->uid();
    return e;
  }
  return nullptr;
}

Element* FocusRing::start(const std::vector<Element*>& all) {
  if (all.empty()) return nullptr;
  for (Element* e : all)
    if (e->hasAttr(kStartAttr)) return e;
  return all.front();
}

void FocusRing::focusOn(Element* e) {
  if (Element* old = find(); old && old != e) old->removeClass(kClass);
  if (!e) {
    uid_ = 0;
    return;
  }
  uid_ = e->uid();
  current_ = keyOf(*e);
  if (!shown_) return;
  e->addClass(kClass);
  reveal(*e);
}

Element* FocusRing::focused() {
  if (!shown_) return nullptr;
  Element* e = find();
  // A rebuilt card: the remembered element is found again and carries the ring.
  if (e && e->uid() != uid_) focusOn(e);
  if (e && !e->hasClass(kClass)) e->addClass(kClass);
  return e;
}

bool FocusRing::step(bool backwards) {
  const std::vector<Element*> all = focusable();
  if (all.empty()) return false;
  Element* current = find();
  if (!shown_) {
    shown_ = true;
    focusOn(current ? current : start(all));
    return true;
  }
  if (!current) {
    focusOn(start(all));
    return true;
  }
  std::size_t at = 0;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i] == current) at = i;
  const std::size_t n = all.size();
  focusOn(all[backwards ? (at + n - 1) % n : (at + 1) % n]);
  return true;
}

bool FocusRing::move(FocusMove dir) {
  const std::vector<Element*> all = focusable();
  Element* current = find();
  if (!shown_ || !current) return step(false);
  const float cx = centreX(*current), cy = centreY(*current);
  // How far a box lies beside a line through the current centre: 0 when it spans the line, so a
  // wide button straight below is reached before a narrow one that is nearer but off to a side.
  auto beside = [](float at, float lo, float hi) { return at < lo ? lo - at : at > hi ? at - hi : 0.0f; };
  Element* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Element* e : all) {
    if (e == current) continue;
    const Rect& b = e->box();
    const float dx = centreX(*e) - cx, dy = centreY(*e) - cy;
    float along = 0, across = 0;
    switch (dir) {
      case FocusMove::Up: along = -dy, across = beside(cx, b.x, b.right()); break;
      case FocusMove::Down: along = dy, across = beside(cx, b.x, b.right()); break;
      case FocusMove::Left: along = -dx, across = beside(cy, b.y, b.bottom()); break;
      case FocusMove::Right: along = dx, across = beside(cy, b.y, b.bottom()); break;
    }
    if (along <= 1.0f) continue;
    const float score = along + 2.0f * across;
    if (score < bestScore) bestScore = score, best = e;
  }
  if (best) focusOn(best);
  return true;
}

bool FocusRing::activate() {
  Element* e = find();
  if (!shown_ || !e) return step(false);
  return clicks_.dispatch(e);
}

void FocusRing::hide() {
  if (Element* e = find()) e->removeClass(kClass);
  shown_ = false;
}

void FocusRing::forget() {
  if (Element* e = find()) e->removeClass(kClass);
  trail_.clear();
  current_.reset();
  uid_ = 0;
}

}  // namespace overlay
