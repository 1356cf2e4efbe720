// Bounds on what one client may take of the server: open connections per address, and request
// rates per address and per player id, each a token bucket. All members are thread-safe.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

// A token bucket per key: `rate` tokens a second up to `burst`; a rate of 0 lets everything pass.
class RateLimiter {
 public:
  RateLimiter(double rate, double burst) : rate_(rate), burst_(burst) {}
  // True when the key may make one more request now (and counts it).
  bool allow(std::string_view key);
  // For tests: the same with a given clock.
  bool allow(std::string_view key, std::chrono::steady_clock::time_point now);

 private:
  struct Bucket {
    double tokens = 0;
    std::chrono::steady_clock::time_point last;
  };
  void forgetIdle(std::chrono::steady_clock::time_point now);

  const double rate_;
  const double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::chrono::steady_clock::time_point lastSweep_{};
};

// Open connections per address, at most `limit` each (0: no limit).
class ConnectionCounter {
 public:
  explicit ConnectionCounter(std::size_t limit) : limit_(limit) {}
  // True and counted when the address may open one more connection.
  bool open(const std::string& address);
  void close(const std::string& address);

 private:
  const std::size_t limit_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::size_t> open_;
};

}  // namespace server
