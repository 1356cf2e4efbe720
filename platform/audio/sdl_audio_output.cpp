/*
 * Feeds an SDL audio device from an AudioContext. SDL calls back for bytes; the callback renders
 * mono blocks into a scratch buffer and copies each sample to every channel. The device holds a
 * raw pointer to this object, so it has to be closed before the members go away.
 */
#include "platform/audio/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>

namespace platform::audio {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(const SdlAudioSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  // The graph renders at the rate asked for, in stereo floats; SDL converts to whatever the
  // device really takes, so the context's clock and the device agree.
  std::unique_ptr<SdlAudioOutput> output(
      new SdlAudioOutput(0, 2, std::max(settings.bufferFrames, 1), static_cast<double>(settings.sampleRate)));
  SDL_AudioSpec want{};
  want.freq = settings.sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(std::clamp(settings.bufferFrames, 64, 8192));
  want.callback = &SdlAudioOutput::callback;
  want.userdata = output.get();
  SDL_AudioSpec have{};
  output->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  // With device_ still 0 the destructor skips its cleanup, so the subsystem is released here,
  // exactly once.
  if (output->device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens devices paused; playback starts only once the object is complete.
  SDL_PauseAudioDevice(output->device_, 0);
  return output;
}

SdlAudioOutput::SdlAudioOutput(std::uint32_t device, int channels, int frames, double sampleRate)
    : device_(device),
      channels_(channels),
      context_(std::make_unique<AudioContext>(sampleRate)),
      mono_(static_cast<std::size_t>(frames)) {}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioOutput::suspend() {
  SDL_PauseAudioDevice(device_, 1);
  suspended_ = true;
}

void SdlAudioOutput::resume() {
  SDL_PauseAudioDevice(device_, 0);
  suspended_ = false;
}

void SdlAudioOutput::callback(void* user, std::uint8_t* stream, int bytes) {
  auto& self = *static_cast<SdlAudioOutput*>(user);
  auto* out = reinterpret_cast<float*>(stream);
  const auto channels = static_cast<std::size_t>(self.channels_);
  // For two channels, 4096 bytes are 1024 floats, or 512 frames.
  std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float) / channels;
  while (frames > 0) {
    // The request may exceed the scratch buffer, so it is served in blocks. open() makes that
    // buffer at least one frame long; an empty one would keep this loop from ending.
    const std::size_t n = std::min(frames, self.mono_.size());
    self.context_->render(self.mono_.data(), n);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t c = 0; c < channels; ++c) *out++ = self.mono_[i];
    }
    frames -= n;
  }
}

}  // namespace platform::audio
