// Plays an AudioContext through an SDL audio device. The device's callback renders the graph in
// mono and copies it to every channel the device has; it takes no lock and allocates nothing
// (its scratch buffer is sized when the device opens). Suspending pauses the device.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"

namespace platform::audio {

struct SdlAudioSettings {
  int sampleRate = 48000;
  int bufferFrames = 512;  // about 11 ms at 48 kHz
};

class SdlAudioOutput final : public AudioOutput {
 public:
  // Opens the default device and starts it; nullptr when there is no usable device.
  static std::unique_ptr<SdlAudioOutput> open(const SdlAudioSettings& settings = {});
  ~SdlAudioOutput() override;

  AudioContext& context() override { return *context_; }
  bool suspended() const override { return suspended_; }
  void suspend() override;
  void resume() override;

 private:
  SdlAudioOutput(std::uint32_t device, int channels, int frames, double sampleRate);
  static void callback(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t device_;
  int channels_;
  std::unique_ptr<AudioContext> context_;
  std::vector<float> mono_;
  bool suspended_ = false;
};

}  // namespace platform::audio
