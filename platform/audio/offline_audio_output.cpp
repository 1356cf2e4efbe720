/*
 * Renders on request into a buffer that the next call overwrites, so callers must copy what they
 * keep.
 */
#include "platform/audio/offline_audio_output.h"

#include <cmath>

namespace platform::audio {

const std::vector<float>& OfflineAudioOutput::render(std::size_t frames) {
  samples_.assign(suspended_ ? 0 : frames, 0.0f);
  if (!samples_.empty()) context_.render(samples_.data(), samples_.size());
  return samples_;
}

const std::vector<float>& OfflineAudioOutput::renderSeconds(double seconds) {
  // Rounds to the nearest frame, so 0.1 seconds at 48000 Hz gives 4800.
  return render(static_cast<std::size_t>(std::llround(seconds * context_.sampleRate())));
}

}  // namespace platform::audio
