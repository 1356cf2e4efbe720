// Toasts: short plain-text messages stacked near the top centre of the window that fade by
// themselves. At most three show, the newest at the bottom; each gets the class `out` (a 0.4 s
// fade moving 8 px up) 2600 ms after it appeared and is removed at 3100 ms. The container
// `lm-toasts` is made at the first toast and kept; it never takes pointer input.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/app/task_queue.h"
#include "platform/overlay/element.h"

namespace meta {

class ToastStack {
 public:
  static constexpr double kFadeMs = 2600;
  static constexpr double kRemoveMs = 3100;
  static constexpr std::size_t kMaxShown = 3;

  // Toasts go into `parent`, above what it already holds.
  ToastStack(overlay::Element& parent, platform::TaskQueue& tasks) : parent_(parent), tasks_(tasks) {}
  ~ToastStack();
  ToastStack(const ToastStack&) = delete;
  ToastStack& operator=(const ToastStack&) = delete;

  // Shows `text` literally (never read as markup).
  void toast(const std::string& text);

  // The texts shown now, oldest first.
  std::deque<std::string> texts() const;

 private:
  struct Shown {
    overlay::Element* element;
    platform::TaskQueue::TimerId fade, removal;
  };
  void removeOldest();

  overlay::Element& parent_;
  platform::TaskQueue& tasks_;
  overlay::Element* container_ = nullptr;
  std::deque<Shown> shown_;
};

}  // namespace meta
