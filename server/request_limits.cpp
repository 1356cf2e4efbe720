// Token buckets and connection counts; idle buckets are swept so the maps stay small.
#include "server/request_limits.h"

#include <algorithm>

namespace server {

namespace {

// A sweep visits every bucket under the mutex, so it needs both a map above kSweepAbove and this
// much time since the last one.
constexpr auto kSweepEvery = std::chrono::seconds(30);
constexpr std::size_t kSweepAbove = 10'000;

}  // namespace

bool RateLimiter::allow(std::string_view key) { return allow(key, std::chrono::steady_clock::now()); }

// With rate 2 and burst 5, five requests at once pass and a sixth is refused; half a second later
// one token is back and one more passes.
bool RateLimiter::allow(std::string_view key, std::chrono::steady_clock::time_point now) {
  if (rate_ <= 0) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  if (buckets_.size() > kSweepAbove && now - lastSweep_ > kSweepEvery) forgetIdle(now);
  auto [it, fresh] = buckets_.try_emplace(std::string(key));
  Bucket& b = it->second;
  if (fresh) {
    b.tokens = burst_;
  } else {
    const double seconds = std::chrono::duration<double>(now - b.last).count();
    // Threads may take the mutex in another order than they read the clock; a negative interval
    // counts as zero.
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, seconds) * rate_);
  }
  b.last = now;
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

// The caller holds mutex_.
void RateLimiter::forgetIdle(std::chrono::steady_clock::time_point now) {
  lastSweep_ = now;
  // A bucket that has refilled completely says nothing a fresh one would not.
  std::erase_if(buckets_, [&](const auto& entry) {
    const double seconds = std::chrono::duration<double>(now - entry.second.last).count();
    return entry.second.tokens + seconds * rate_ >= burst_;
  });
}

// With a limit of 64, the 64th connection opens and the 65th is refused without being counted.
bool ConnectionCounter::open(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t& n = open_[address];
  if (limit_ > 0 && n >= limit_) {
    if (n == 0) open_.erase(address);
    return false;
  }
  ++n;
  return true;
}

// Call once per successful open. Erasing at zero leaves only addresses with open connections in
// the map.
void ConnectionCounter::close(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = open_.find(address);
  if (it == open_.end()) return;
  if (--it->second == 0) open_.erase(it);
}

}  // namespace server
