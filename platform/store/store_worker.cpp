#include "platform/store/store_worker.h"

namespace platform {

StoreWorker::StoreWorker(KeyValueStore& store, Post post) : store_(store), post_(std::move(post)) {
  own_ = store_.openAnother();
  if (own_) thread_ = std::thread([this] { loop(); });
}

StoreWorker::~StoreWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void StoreWorker::run(Job job) {
  if (!own_) {
    if (Continuation next = job(store_)) post_(std::move(next));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void StoreWorker::runOn(StoreWorker* worker, KeyValueStore& store, Job job) {
  if (worker) {
    worker->run(std::move(job));
  } else if (Continuation next = job(store)) {
    next();
  }
}

void StoreWorker::loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and everything queued is done
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    Continuation next;
    try {
      next = job(*own_);
    } catch (...) {
      // A job reports its own failures through its continuation; one that throws has nothing
      // to report, and the worker carries on with the next.
    }
    if (next) post_(std::move(next));
  }
}

}  // namespace platform
