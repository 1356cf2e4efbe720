// Frame timings kept by the running game for the debug console's `perf` command: wall time
// between frames, the interface thread's CPU time per frame, and the interface layer's share
// (overlay update, paint and composite). A ring of the most recent frames.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace host {

class FrameTimings {
 public:
  static constexpr std::size_t kFrames = 600;

  void add(double wallMs, double cpuMs, double uiMs);
  void reset() {
    count_ = 0;
    next_ = 0;
  }
  std::size_t count() const { return count_; }
  // Medians over the recorded frames (0 when none).
  double medianWallMs() const { return median(wall_); }
  double medianCpuMs() const { return median(cpu_); }
  double medianUiMs() const { return median(ui_); }

  // CPU time this thread has used, in milliseconds.
  static double threadCpuMs();

 private:
  double median(const std::array<double, kFrames>& values) const;

  std::array<double, kFrames> wall_{}, cpu_{}, ui_{};
  std::size_t count_ = 0, next_ = 0;
};

}  // namespace host
