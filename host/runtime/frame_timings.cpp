/*
 * Keeps recent frame timings in three parallel rings and reports their medians, and reads the
 * calling thread's CPU time.
 */
#include "host/runtime/frame_timings.h"

#include <algorithm>
#include <ctime>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace host {

void FrameTimings::add(double wallMs, double cpuMs, double uiMs) {
  wall_[next_] = wallMs;
  cpu_[next_] = cpuMs;
  ui_[next_] = uiMs;
  next_ = (next_ + 1) % kFrames;
  // The count stops at kFrames, after which each new frame overwrites the oldest.
  count_ = std::min(count_ + 1, kFrames);
}

double FrameTimings::median(const std::array<double, kFrames>& values) const {
  if (count_ == 0) return 0.0;
  // Works on a copy, because nth_element reorders its input and the ring must keep its order.
  std::vector<double> v(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count_));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  // An even count gives the upper middle value: 1, 2, 3, 4 gives 3.
  return v[v.size() / 2];
}

double FrameTimings::threadCpuMs() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0.0;
  auto ms = [](const FILETIME& f) {
    // FILETIME counts 100 ns units, so 10,000 make a millisecond.
    return static_cast<double>((static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 1e4;
  };
  return ms(kernel) + ms(user);
#else
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
#endif
}

}  // namespace host
