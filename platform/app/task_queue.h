// The queue through which work continues on the interface thread.
//
// Anything asynchronous (model and track loads, network answers, host calls) finishes by posting
// a continuation here; the interface thread runs the queue between frames. `post` may be called
// from any thread; everything else belongs to the interface thread. One-shot timers live here
// too, driven by the injected clock so that tests can step time exactly.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/app/clock.h"

namespace platform {

class TaskQueue {
 public:
  using Task = std::function<void()>;
  using TimerId = std::uint64_t;

  explicit TaskQueue(const Clock& clock) : clock_(clock) {}

  // Thread-safe: queue a continuation for the interface thread.
  void post(Task task);

  // One-shot timer: runs `task` on the interface thread once `ms` milliseconds have passed.
  TimerId after(double ms, Task task);
  void cancel(TimerId id);

  // Runs the continuations queued so far and the timers that are due. Returns how many ran.
  std::size_t runPending();
  // Runs until nothing is queued (timers that are not yet due stay). For tests and loaders.
  std::size_t runUntilIdle(std::size_t maxRounds = 10000);

  bool idle() const;
  std::size_t timerCount() const { return timers_.size(); }
  // Milliseconds until the next timer is due (negative when none is pending).
  double msUntilNextTimer() const;

 private:
  struct Timer {
    TimerId id;
    double due;
    Task task;
  };

  const Clock& clock_;
  mutable std::mutex mutex_;
  std::deque<Task> tasks_;
  std::vector<Timer> timers_;
  TimerId nextId_ = 1;
};

}  // namespace platform
