// Another copy of the game holding the store's write lock: from construction until `release` (or
// the end of the object), in a transaction on a connection and thread of its own.
#pragma once

#include <filesystem>
#include <future>
#include <thread>

#include "platform/store/sqlite_store.h"

namespace storetest {

class HeldWriteLock {
 public:
  explicit HeldWriteLock(const std::filesystem::path& file) : other_(file) {
    holder_ = std::thread([this] {
      other_.transaction([this](platform::KeyValueStore&) {
        locked_.set_value();
        released_.wait();
      });
    });
    locked_.get_future().wait();
  }
  ~HeldWriteLock() { release(); }
  HeldWriteLock(const HeldWriteLock&) = delete;
  HeldWriteLock& operator=(const HeldWriteLock&) = delete;

  void release() {
    if (!holder_.joinable()) return;
    release_.set_value();
    holder_.join();
  }

 private:
  platform::SqliteStore other_;
  std::promise<void> locked_;
  std::promise<void> release_;
  std::shared_future<void> released_ = release_.get_future().share();
  std::thread holder_;
};

}  // namespace storetest
