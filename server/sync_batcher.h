// Group commit of syncs: requests from any number of connections wait in one queue, and each of
// the store's writers takes all that are waiting (up to a batch's size) into one transaction,
// so one flush to disk makes a whole batch durable. Each request's callback runs once its batch
// has committed, with its outcome, or with the store's error when the batch failed (then none
// of the batch was written). While one batch commits, the next one gathers.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "server/server_store.h"

namespace server {

// What a sync came to: the outcome, or the error that kept its batch from committing.
struct SyncResult {
  std::optional<SyncOutcome> outcome;
  std::exception_ptr error;
};

class SyncBatcher {
 public:
  using Done = std::function<void(SyncResult)>;

  // The store must outlive the batcher; `maxBatch` bounds one transaction.
  SyncBatcher(ServerStore& store, std::size_t maxBatch = 256);
  // Commits what is queued, then ends the writers.
  ~SyncBatcher();
  SyncBatcher(const SyncBatcher&) = delete;
  SyncBatcher& operator=(const SyncBatcher&) = delete;

  // Queues a request; `done` is called on a writer thread.
  void submit(SyncRequest request, Done done);
  // Commits what is queued and ends the writers; later submissions fail at once.
  void stop();

 private:
  struct Pending {
    SyncRequest request;
    Done done;
  };
  void write();

  ServerStore& store_;
  const std::size_t maxBatch_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Pending> queue_;
  bool stopping_ = false;
  std::vector<std::thread> writers_;
};

}  // namespace server
