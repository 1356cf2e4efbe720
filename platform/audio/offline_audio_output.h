// An output that renders only when asked, on the caller's thread: for tests, which measure what
// was rendered, and for writing sound to a file. It keeps the last render's samples.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/audio_output.h"

namespace platform::audio {

class OfflineAudioOutput final : public AudioOutput {
 public:
  explicit OfflineAudioOutput(double sampleRate = 48000.0) : context_(sampleRate) {}

  AudioContext& context() override { return context_; }
  bool suspended() const override { return suspended_; }
  void suspend() override { suspended_ = true; }
  void resume() override { suspended_ = false; }

  // Renders the next `frames` frames (none while suspended) and returns them.
  const std::vector<float>& render(std::size_t frames);
  const std::vector<float>& renderSeconds(double seconds);

 private:
  AudioContext context_;
  bool suspended_ = false;
  std::vector<float> samples_;
};

}  // namespace platform::audio
