// A handle on an element that neither owns it nor outlives it: it reads null from the moment the
// element is destroyed. Whatever keeps an element from one input event or frame to the next, while
// the element's owner (a card, a view) may be rebuilt in between, holds one of these rather than a
// pointer, so a rebuilt card can never leave it pointing into freed memory.
#pragma once

#include <memory>
#include <utility>

namespace overlay {

class Element;

class ElementRef {
 public:
  ElementRef() = default;

  // The element, or null once it is gone (or when the handle was never set).
  Element* get() const { return cell_ ? *cell_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }

 private:
  friend class Element;
  explicit ElementRef(std::shared_ptr<Element* const> cell) : cell_(std::move(cell)) {}
  std::shared_ptr<Element* const> cell_;
};

}  // namespace overlay
