/*
 * Runs posted tasks and due timers in rounds. The mutex guards only the posted tasks; the timers
 * are touched without it.
 */
#include "platform/app/task_queue.h"

#include <algorithm>

namespace platform {

void TaskQueue::post(Task task) {
  std::lock_guard<std::mutex> lock(mutex_);
  tasks_.push_back(std::move(task));
}

TaskQueue::TimerId TaskQueue::after(double ms, Task task) {
  const TimerId id = nextId_++;
  timers_.push_back({id, clock_.monotonicMs() + ms, std::move(task)});
  return id;
}

void TaskQueue::cancel(TimerId id) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; }),
                timers_.end());
}

std::size_t TaskQueue::runPending() {
  std::deque<Task> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taking the whole batch frees the lock before any task runs, so a task can post without
    // deadlock; what it posts waits for the next round.
    batch.swap(tasks_);
  }
  std::size_t ran = 0;
  for (auto& t : batch) {
    t();
    ++ran;
  }
  // Due timers, earliest first; a timer added by a timer waits for the next round.
  const double now = clock_.monotonicMs();
  // Due timers leave timers_ before running, so their tasks can add or cancel timers without
  // upsetting this loop. Cancelling one already taken has no effect.
  std::vector<Timer> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  // Stable, so timers due at the same moment run in the order they were added.
  std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
  for (auto& t : due) {
    t.task();
    ++ran;
  }
  return ran;
}

// The cap ends the loop when tasks keep posting new ones.
std::size_t TaskQueue::runUntilIdle(std::size_t maxRounds) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < maxRounds; ++i) {
    const std::size_t n = runPending();
    total += n;
    if (n == 0) break;
  }
  return total;
}

bool TaskQueue::idle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tasks_.empty();
}

double TaskQueue::msUntilNextTimer() const {
  if (timers_.empty()) return -1.0;
  double next = timers_.front().due;
  for (const auto& t : timers_) next = std::min(next, t.due);
  // An overdue timer gives 0, keeping negative values for "none".
  return std::max(0.0, next - clock_.monotonicMs());
}

}  // namespace platform
