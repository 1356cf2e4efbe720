// The persistent per-user key/value store: string keys to string values, most values JSON texts.
//
// Callers own the policy for failures: every operation throws StoreError when the store cannot
// be opened, read or written, and each caller swallows it the way its feature wants (a save
// that cannot be read gives the defaults, a failed write keeps the record in memory).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // The value under `key`, or nullopt when the key is absent.
  virtual std::optional<std::string> get(const std::string& key) = 0;
  virtual void set(const std::string& key, const std::string& value) = 0;
  virtual void remove(const std::string& key) = 0;
  // Every key, in ascending order.
  virtual std::vector<std::string> keys() = 0;

  // Runs `body` as one atomic step: what it reads cannot change under it from another process,
  // and its writes land together or not at all (an exception from `body` undoes them and is
  // passed on). Stores that nothing else shares simply run it.
  virtual void transaction(const std::function<void(KeyValueStore&)>& body) { body(*this); }

  // A second, independent handle on the same data that another thread may use while this one
  // stays in use here; null when the store cannot be shared between threads.
  virtual std::unique_ptr<KeyValueStore> openAnother() { return nullptr; }
};

}  // namespace platform
