// One automatable value of a node (a frequency, a gain, a filter's Q) and its timeline.
//
// Three kinds of event can be scheduled, each at a time in seconds on the context's clock:
//   - set: the value jumps to v at t;
//   - exponential ramp: the value moves geometrically from the previous event's value and time
//     to v at t (held instead when the two values differ in sign or the start is zero);
//   - target: from t on the value approaches v exponentially, its distance to v shrinking by the
//     factor e every time constant.
// Events take effect on the first frame whose time is at or after theirs, so a render is exact
// to the frame. The timeline has a fixed capacity and never allocates: a target scheduled at
// the same time as the last pending target replaces it (the frame loop sets new targets every
// frame, even while the output is suspended), and when the timeline is full the earliest
// pending event is applied at once to make room. Only the audio thread touches an AudioParam.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::audio {

enum class ParamEventType : std::uint8_t { SetValue, ExponentialRamp, SetTarget };

struct ParamEvent {
  ParamEventType type = ParamEventType::SetValue;
  double time = 0.0;          // seconds
  float value = 0.0f;         // the value set, ramped to or approached
  float timeConstant = 0.0f;  // seconds, targets only
};

class AudioParam {
 public:
  static constexpr std::size_t kMaxEvents = 16;

  AudioParam() : AudioParam(0.0f) {}
  explicit AudioParam(float value) : value_(value), anchorValue_(value) {}

  // Starts afresh at `value` with no events; `frame` is now, where a first ramp starts from.
  void reset(float value, std::int64_t frame, double sampleRate);
  void schedule(const ParamEvent& event);

  // Writes the value for frames [firstFrame, firstFrame + count) into out. Returns true when the
  // value did not change over the block (all of out holds one number).
  bool render(std::int64_t firstFrame, std::size_t count, float* out);

  // The value at the last rendered frame (before any render: the initial value).
  float value() const { return value_; }
  std::size_t pendingEvents() const { return count_; }

 private:
  enum class Mode : std::uint8_t { Hold, Ramp, Target };

  // Makes the earliest pending event the current one.
  void applyFront();
  void apply(const ParamEvent& event);
  // Fills out[0, count) for frames from `frame` on, with no event falling inside.
  void fill(std::int64_t frame, std::size_t count, float* out);
  std::int64_t frameOf(const ParamEvent& event) const;

  double sampleRate_ = 48000.0;
  float value_;
  Mode mode_ = Mode::Hold;
  // Where the current segment starts: the previous event's frame and value.
  double anchorFrame_ = 0.0;
  float anchorValue_;
  // Target segments: the value approached, the time constant in frames and the per-frame decay.
  float target_ = 0.0f;
  double timeConstantFrames_ = 1.0;
  double decay_ = 0.0;

  std::array<ParamEvent, kMaxEvents> events_{};
  std::size_t count_ = 0;
};

}  // namespace platform::audio
