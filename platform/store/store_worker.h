// Store work off the interface thread.
//
// A write can wait seconds on a lock held by another copy of the game; the interface thread must
// never wait with it. StoreWorker runs jobs one at a time, in order, on its own thread with its
// own handle on the store, and hands each job's continuation back through `post` (the task
// queue), where it runs on the interface thread. A store that cannot be shared between threads
// (one kept in memory) runs the jobs at once on the caller's thread; continuations still arrive
// through `post`, so callers see one behaviour.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/store/kv_store.h"

namespace platform {

class StoreWorker {
 public:
  using Continuation = std::function<void()>;
  // Runs on the worker with its handle on the store; returns what to run on the interface thread.
  // Jobs catch their own store errors and report them through the continuation.
  using Job = std::function<Continuation(KeyValueStore&)>;
  using Post = std::function<void(Continuation)>;

  StoreWorker(KeyValueStore& store, Post post);
  // Finishes the jobs already queued (their continuations are still posted), then stops.
  ~StoreWorker();
  StoreWorker(const StoreWorker&) = delete;
  StoreWorker& operator=(const StoreWorker&) = delete;

  void run(Job job);
  // Runs `job` on `worker` when there is one; without (tests, tools), at once on `store` and then
  // its continuation on the caller's thread.
  static void runOn(StoreWorker* worker, KeyValueStore& store, Job job);

 private:
  void loop();

  KeyValueStore& store_;
  std::unique_ptr<KeyValueStore> own_;
  Post post_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
