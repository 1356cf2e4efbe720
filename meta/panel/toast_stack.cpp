/*
 * Keeps a queue of shown toasts in step with the elements in the container. Each toast owns two
 * timers, one to fade and one to remove it, and leaves the queue either through the second timer
 * or by being pushed out by newer ones.
 */
#include "meta/panel/toast_stack.h"

#include <algorithm>

#include "platform/overlay/build.h"

namespace meta {

// The timer callbacks capture this, so none may outlive the stack.
ToastStack::~ToastStack() {
  for (const Shown& s : shown_) {
    tasks_.cancel(s.fade);
    tasks_.cancel(s.removal);
  }
}

void ToastStack::toast(const std::string& text) {
  if (!container_) container_ = &parent_.append(overlay::el("div", {.id = "lm-toasts"}));
  while (shown_.size() + 1 > kMaxShown) removeOldest();
  overlay::Element& t = container_->append(overlay::el("div", {.cls = "lm-toast", .text = text}));
  overlay::Element* element = &t;
  Shown s{element, 0, 0};
  s.fade = tasks_.after(kFadeMs, [this, element] {
    const auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& x) { return x.element == element; });
    if (it != shown_.end()) {
      // Marks the fade timer as spent, so a later removeOldest does not cancel a timer that
      // already ran.
      it->fade = 0;
      element->addClass("out");
    }
  });
  s.removal = tasks_.after(kRemoveMs, [this, element] {
    const auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& x) { return x.element == element; });
    if (it == shown_.end()) return;  // pushed out early by newer toasts
    shown_.erase(it);
    container_->remove(*element);
  });
  shown_.push_back(s);
}

void ToastStack::removeOldest() {
  // Copied, because pop_front destroys the record the timers and element are read from.
  const Shown s = shown_.front();
  shown_.pop_front();
  tasks_.cancel(s.fade);
  tasks_.cancel(s.removal);
  container_->remove(*s.element);
}

std::deque<std::string> ToastStack::texts() const {
  std::deque<std::string> out;
  for (const Shown& s : shown_) out.push_back(s.element->text());
  return out;
}

}  // namespace meta
