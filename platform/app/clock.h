// Time sources. The game never reads the system clock directly: a Clock is passed in, so tests
// can pin "now" and step it.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds since an arbitrary origin (frame timing, timers).
  virtual double monotonicMs() const = 0;
  // Wall-clock milliseconds since the Unix epoch (days, seasons, records).
  virtual std::int64_t wallMs() const = 0;
};

class SystemClock final : public Clock {
 public:
  double monotonicMs() const override {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
  }
  std::int64_t wallMs() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
 public:
  double monotonicMs() const override { return mono_; }
  std::int64_t wallMs() const override { return wall_; }
  void advanceMs(double ms) {
    mono_ += ms;
    wall_ += static_cast<std::int64_t>(ms);
  }
  void setWallMs(std::int64_t ms) { wall_ = ms; }

 private:
  double mono_ = 0.0;
  std::int64_t wall_ = 1'800'000'000'000;  // a fixed day in 2027
};

}  // namespace platform
