// The writers' loop of the group commit.
#include "server/sync_batcher.h"

#include <algorithm>

namespace server {

// Starts one thread per writer of the store, at least one, each looping in write(). Callers append
// to a queue under the mutex; a writer moves up to maxBatch_ requests out, releases the lock, and
// commits them, so submitting goes on meanwhile. stop() lets the writers drain the queue before
// joining them.
SyncBatcher::SyncBatcher(ServerStore& store, std::size_t maxBatch)
    : store_(store), maxBatch_(std::max<std::size_t>(1, maxBatch)) {
  const int count = std::max(1, store.writers());
  for (int i = 0; i < count; ++i) writers_.emplace_back([this] { write(); });
}

SyncBatcher::~SyncBatcher() { stop(); }

void SyncBatcher::submit(SyncRequest request, Done done) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopping_) {
      // A writer that is busy takes what waits when it is done; only an idle one needs waking.
      const bool wasEmpty = queue_.empty();
      queue_.push_back({std::move(request), std::move(done)});
      // With a batch size of 256, this wakes a writer at the 1st, 256th and 512th waiting request.
      if (wasEmpty || queue_.size() % maxBatch_ == 0) wake_.notify_one();
      return;
    }
  }
  // Runs on the submitting thread, after the lock is released.
  done({std::nullopt, std::make_exception_ptr(StoreError("the server is stopping"))});
}

void SyncBatcher::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& w : writers_) w.join();
  // Lets the destructor call stop() again with nothing left to join.
  writers_.clear();
}

void SyncBatcher::write() {
  std::vector<Pending> batch;
  std::vector<SyncRequest> requests;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // The wait ends with an empty queue only when stopping.
      if (queue_.empty()) return;
      const std::size_t n = std::min(maxBatch_, queue_.size());
      for (std::size_t i = 0; i < n; ++i) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
      }
    }
    requests.clear();
    for (Pending& p : batch) requests.push_back(std::move(p.request));
    try {
      std::vector<SyncOutcome> outcomes = store_.syncAll(requests);
      for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done({std::move(outcomes[i]), nullptr});
    } catch (...) {
      const std::exception_ptr error = std::current_exception();
      for (Pending& p : batch) p.done({std::nullopt, error});
    }
    batch.clear();
  }
}

}  // namespace server
