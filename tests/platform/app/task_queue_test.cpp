// The interface thread's queue: continuations from other threads, and one-shot timers on the
// injected clock.
#include <gtest/gtest.h>

#include <thread>

#include "platform/app/task_queue.h"

using platform::ManualClock;
using platform::TaskQueue;

// The thousand posts come from four threads at once, while the tasks themselves run on this thread
// inside runPending, so ran needs no lock.
TEST(TaskQueue, ContinuationsFromOtherThreadsRunOnlyWhenTheQueueIsRun) {
  ManualClock clock;
  TaskQueue q(clock);
  int ran = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 250; ++i) q.post([&] { ++ran; });
    });
  // Joining first means every post has finished, which makes the later count exactly 4 x 250 =
  // 1000.
  for (auto& t : threads) t.join();
  EXPECT_EQ(ran, 0);
  EXPECT_FALSE(q.idle());
  EXPECT_EQ(q.runPending(), 1000u);
  EXPECT_EQ(ran, 1000);
  EXPECT_TRUE(q.idle());
}

TEST(TaskQueue, WorkPostedWhileRunningWaitsForTheNextRound) {
  ManualClock clock;
  TaskQueue q(clock);
  std::vector<int> order;
  q.post([&] {
    order.push_back(1);
    // Posted in the middle of a round of two tasks, so it is not in the returned count and waits
    // for runUntilIdle.
    q.post([&] { order.push_back(3); });
  });
  q.post([&] { order.push_back(2); });
  EXPECT_EQ(q.runPending(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  q.runUntilIdle();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(TaskQueue, TimersFireOnceWhenDueInOrderAndCanBeCancelled) {
  ManualClock clock;
  TaskQueue q(clock);
  std::vector<std::string> fired;
  q.after(1900, [&] { fired.push_back("daily"); });
  const auto splash = q.after(500, [&] { fired.push_back("splash"); });
  q.after(450, [&] { fired.push_back("fade"); });
  const auto cancelled = q.after(100, [&] { fired.push_back("never"); });
  q.cancel(cancelled);
  (void)splash;
  // The cancelled timer at 100 ms no longer counts, so the next one is the fade.
  EXPECT_DOUBLE_EQ(q.msUntilNextTimer(), 450.0);
  clock.advanceMs(449.9);
  q.runPending();
  EXPECT_TRUE(fired.empty());
  clock.advanceMs(100);  // both the fade and the splash are now due; earliest first
  q.runPending();
  EXPECT_EQ(fired, (std::vector<std::string>{"fade", "splash"}));
  clock.advanceMs(5000);
  q.runPending();
  // At 5549.9 ms a second pass must add nothing, because a timer is gone once it has fired.
  q.runPending();
  EXPECT_EQ(fired, (std::vector<std::string>{"fade", "splash", "daily"}));
  EXPECT_EQ(q.timerCount(), 0u);
  // A negative wait is the answer when no timer is left.
  EXPECT_LT(q.msUntilNextTimer(), 0.0);
}
