#include "platform/audio/audio_param.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

void AudioParam::reset(float value, std::int64_t frame, double sampleRate) {
  sampleRate_ = sampleRate;
  value_ = value;
  mode_ = Mode::Hold;
  anchorFrame_ = static_cast<double>(frame);
  anchorValue_ = value;
  count_ = 0;
}

std::int64_t AudioParam::frameOf(const ParamEvent& event) const {
  // The first frame at or after the event's time; the small allowance keeps a time computed as
  // frames / rate from landing one frame late through rounding.
  return static_cast<std::int64_t>(std::ceil(event.time * sampleRate_ - 1e-6));
}

void AudioParam::schedule(const ParamEvent& incoming) {
  ParamEvent event = incoming;
  if (event.type == ParamEventType::SetTarget && !(event.timeConstant > 0.0f)) {
    event.type = ParamEventType::SetValue;  // a zero time constant reaches the target at once
  }
  std::size_t pos = count_;
  while (pos > 0 && events_[pos - 1].time > event.time) --pos;
  if (pos > 0 && events_[pos - 1].time == event.time && events_[pos - 1].type == event.type) {
    events_[pos - 1] = event;
    return;
  }
  if (count_ == kMaxEvents) {
    // Full: whichever is earliest, the new event or the first pending one, takes effect now.
    if (pos == 0) {
      apply(event);
      return;
    }
    applyFront();
    --pos;
  }
  for (std::size_t i = count_; i > pos; --i) events_[i] = events_[i - 1];
  events_[pos] = event;
  ++count_;
}

void AudioParam::applyFront() {
  const ParamEvent event = events_[0];
  for (std::size_t i = 1; i < count_; ++i) events_[i - 1] = events_[i];
  --count_;
  apply(event);
}

void AudioParam::apply(const ParamEvent& event) {
  const double frame = event.time * sampleRate_;
  switch (event.type) {
    case ParamEventType::SetValue:
    case ParamEventType::ExponentialRamp:
      value_ = event.value;
      mode_ = Mode::Hold;
      break;
    case ParamEventType::SetTarget:
      target_ = event.value;
      timeConstantFrames_ = static_cast<double>(event.timeConstant) * sampleRate_;
      decay_ = std::exp(-1.0 / timeConstantFrames_);
      mode_ = Mode::Target;
      break;
  }
  anchorFrame_ = frame;
  anchorValue_ = value_;
}

void AudioParam::fill(std::int64_t frame, std::size_t count, float* out) {
  // Frames since the current segment began (an event applied early, to make room, may lie ahead).
  const double at = std::max(static_cast<double>(frame), anchorFrame_);
  if (count_ > 0 && events_[0].type == ParamEventType::ExponentialRamp) {
    const double endFrame = events_[0].time * sampleRate_;
    const double v0 = anchorValue_;
    const double v1 = events_[0].value;
    if (v0 * v1 > 0.0 && endFrame > anchorFrame_) {
      // Exact at the first frame, then one multiplication per frame.
      const double span = endFrame - anchorFrame_;
      double v = v0 * std::pow(v1 / v0, (at - anchorFrame_) / span);
      const double ratio = std::pow(v1 / v0, 1.0 / span);
      for (std::size_t i = 0; i < count; ++i, v *= ratio) out[i] = static_cast<float>(v);
    } else {
      for (std::size_t i = 0; i < count; ++i) out[i] = anchorValue_;
    }
    value_ = out[count - 1];
    return;
  }
  if (mode_ == Mode::Target) {
    double distance =
        (static_cast<double>(anchorValue_) - target_) * std::exp(-(at - anchorFrame_) / timeConstantFrames_);
    if (std::abs(distance) <= std::abs(target_) * 1e-7 + 1e-9) {
      mode_ = Mode::Hold;  // settled: what is left is below float precision or -180 dB
      value_ = target_;
    } else {
      for (std::size_t i = 0; i < count; ++i, distance *= decay_) {
        out[i] = static_cast<float>(target_ + distance);
      }
      value_ = out[count - 1];
      return;
    }
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = value_;
}

bool AudioParam::render(std::int64_t firstFrame, std::size_t count, float* out) {
  // Held through the whole block (no event in it, no ramp heading for the next one): the
  // common case of a node waiting for its note or long settled.
  if (mode_ == Mode::Hold && (count_ == 0 || (events_[0].type != ParamEventType::ExponentialRamp &&
                                              frameOf(events_[0]) >= firstFrame + static_cast<std::int64_t>(count)))) {
    std::fill_n(out, count, value_);
    return true;
  }
  std::size_t i = 0;
  while (i < count) {
    const std::int64_t frame = firstFrame + static_cast<std::int64_t>(i);
    while (count_ > 0 && frameOf(events_[0]) <= frame) applyFront();
    std::size_t end = count;
    if (count_ > 0) {
      const auto next = static_cast<std::size_t>(frameOf(events_[0]) - firstFrame);
      if (next < end) end = next;
    }
    fill(frame, end - i, out + i);
    i = end;
  }
  for (std::size_t k = 1; k < count; ++k) {
    if (out[k] != out[0]) return false;
  }
  return true;
}

}  // namespace platform::audio
