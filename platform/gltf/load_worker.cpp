/*
 * Passes jobs through a locked queue to a single thread, which calls each one with the mutex
 * released, so that `run` can queue more while a job is busy.
 */
#include "platform/gltf/load_worker.h"

namespace gltf {

// The thread starts here and uses the other members at once, so `thread_` must stay the last one
// declared.
LoadWorker::LoadWorker() : thread_([this] { loop(); }) {}

LoadWorker::~LoadWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void LoadWorker::run(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void LoadWorker::loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace gltf
