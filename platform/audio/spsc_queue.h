// A fixed-size, lock-free queue between exactly one producer thread and one consumer thread.
//
// The producer stages items and publishes them together with `commit`, so the consumer sees a
// batch whole or not at all; a batch that does not fit is dropped with `discard`. Nothing here
// allocates after construction and neither side ever waits for the other, which is what the
// audio callback needs.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace platform::audio {

template <typename T, std::size_t Capacity>
class SpscQueue {
  static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity is a power of two");
  static_assert(std::atomic<std::size_t>::is_always_lock_free, "the audio thread must never block");

 public:
  // Producer: stages one item; false when the queue (with what is staged) is full.
  bool stage(const T& item) {
    const std::size_t head = head_.load(std::memory_order_acquire);
    if (staged_ - head >= Capacity) return false;
    items_[staged_ & (Capacity - 1)] = item;
    ++staged_;
    return true;
  }
  // Producer: makes every staged item visible to the consumer.
  void commit() { tail_.store(staged_, std::memory_order_release); }
  // Producer: forgets the items staged since the last commit.
  void discard() { staged_ = tail_.load(std::memory_order_relaxed); }
  std::size_t stagedCount() const { return staged_ - tail_.load(std::memory_order_relaxed); }

  bool push(const T& item) {
    if (!stage(item)) return false;
    commit();
    return true;
  }

  // Consumer: takes the oldest published item.
  bool pop(T& out) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    out = items_[head & (Capacity - 1)];
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<T, Capacity> items_{};
  alignas(64) std::atomic<std::size_t> head_{0};  // next item the consumer reads
  alignas(64) std::atomic<std::size_t> tail_{0};  // end of the published items
  std::size_t staged_ = 0;                        // producer only: end of the staged items
};

}  // namespace platform::audio
